#pragma once
// A table like the generated one, built at run time from (key, contents) pairs: for tests and the
// loopback test server's fixtures.
#include "BundleSource.h"
#include "EmbeddedFileTable.h"
#include "PerfectHashBuilder.h"

#include <string>
#include <vector>

namespace tools {

class InMemoryTable {
public:
    explicit InMemoryTable(const std::vector<BundleFile>& files) {
        std::vector<std::string> keys;
        for (const BundleFile& file : files)
            keys.push_back(file.Key);
        hash_ = BuildPerfectHash(keys);
        for (std::size_t index : hash_.Order) {
            storedKeys_.push_back(files[index].Key);
            const std::vector<std::uint8_t> stream = CompressBrotli(files[index].Contents);
            streams_.emplace_back(stream.begin(), stream.end());
        }
        for (std::size_t i = 0; i < storedKeys_.size(); ++i)
            entries_.push_back({storedKeys_[i], streams_[i]});
    }
    InMemoryTable(const InMemoryTable&) = delete;
    InMemoryTable& operator=(const InMemoryTable&) = delete;

    shell::EmbeddedFileTable Table() const { return {hash_.HashKey, hash_.Pairs, entries_}; }
    // Replaces the stored stream at a position (for damaged-data cases).
    void SetStream(std::size_t position, std::string stream) {
        streams_[position] = std::move(stream);
        entries_[position].Data = streams_[position];
    }
    const std::string& Stream(std::size_t position) const { return streams_[position]; }

private:
    PerfectHash hash_;
    std::vector<std::string> storedKeys_;
    std::vector<std::string> streams_;
    std::vector<shell::EmbeddedEntry> entries_;
};

} // namespace tools
