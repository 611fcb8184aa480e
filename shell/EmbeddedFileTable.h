#pragma once
// The read-only table of the page's files, each stored as one Brotli stream, keyed by URL path
// ("/index.html") and placed by a perfect hash so a lookup costs one hash and one key comparison.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

struct DisplacementPair {
    std::uint32_t D1 = 0;
    std::uint32_t D2 = 0;
};

struct EmbeddedEntry {
    std::string_view Key;
    std::string_view Data; // the Brotli stream, as bytes
};

// Where a key's hash lands: the pair chosen by the hash's top half, then (d2 + f1*d1 + f2) mod 2^32 mod n.
std::size_t TablePosition(std::uint64_t hashKey, std::span<const DisplacementPair> pairs,
                          std::size_t entryCount, std::string_view key);

class EmbeddedFileTable {
public:
    EmbeddedFileTable() = default;
    EmbeddedFileTable(std::uint64_t hashKey, std::span<const DisplacementPair> pairs,
                      std::span<const EmbeddedEntry> entries)
        : hashKey_(hashKey), pairs_(pairs), entries_(entries) {}

    std::uint64_t HashKey() const { return hashKey_; }
    std::span<const DisplacementPair> Pairs() const { return pairs_; }
    std::span<const EmbeddedEntry> Entries() const { return entries_; }

    // The stored entry of the key, or null when the key is not in the table.
    const EmbeddedEntry* Find(std::string_view key) const;
    // The decoded file; absent when the key is missing or its stream cannot be decoded.
    std::optional<std::vector<std::uint8_t>> Lookup(std::string_view key) const;

private:
    std::uint64_t hashKey_ = 0;
    std::span<const DisplacementPair> pairs_;
    std::span<const EmbeddedEntry> entries_;
};

} // namespace shell
