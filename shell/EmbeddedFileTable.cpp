/*
 * Hashes a key to one slot, compares the key stored there, and decodes that entry's Brotli stream
 * anew on each lookup.
 */
#include "EmbeddedFileTable.h"

#include "BrotliStream.h"
#include "SipHash.h"

namespace shell {

std::size_t TablePosition(std::uint64_t hashKey, std::span<const DisplacementPair> pairs,
                          std::size_t entryCount, std::string_view key) {
    const Hash128 hash = SipHash13_128(0, hashKey, key);
    const std::uint32_t g = static_cast<std::uint32_t>(hash.H1 >> 32);
    const std::uint32_t f1 = static_cast<std::uint32_t>(hash.H1);
    const std::uint32_t f2 = static_cast<std::uint32_t>(hash.H2);
    // Neither pairs nor entryCount may be zero here; Find checks both first. With 3 pairs, g = 7
    // picks pair 1.
    const DisplacementPair& pair = pairs[g % pairs.size()];
    const std::uint32_t mixed = pair.D2 + f1 * pair.D1 + f2; // wraps modulo 2^32 by design
    return mixed % entryCount;
}

const EmbeddedEntry* EmbeddedFileTable::Find(std::string_view key) const {
    if (entries_.empty() || pairs_.empty()) return nullptr;
    const EmbeddedEntry& entry = entries_[TablePosition(hashKey_, pairs_, entries_.size(), key)];
    // An absent key lands on some slot too, so only this comparison tells a miss from a hit.
    return entry.Key == key ? &entry : nullptr;
}

std::optional<std::vector<std::uint8_t>> EmbeddedFileTable::Lookup(std::string_view key) const {
    const EmbeddedEntry* entry = Find(key);
    if (!entry) return std::nullopt;
    try {
        return DecodeBrotli(entry->Data);
    } catch (const BrotliError&) {
        return std::nullopt;
    }
}

} // namespace shell
