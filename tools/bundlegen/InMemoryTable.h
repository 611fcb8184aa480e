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
        hash = BuildPerfectHash(keys);
        for (std::size_t index : hash.Order) {
            storedKeys.push_back(files[index].Key);
            const std::vector<std::uint8_t> stream = CompressBrotli(files[index].Contents);
            streams.emplace_back(stream.begin(), stream.end());
        }
        for (std::size_t i = 0; i < storedKeys.size(); ++i)
            entries.push_back({storedKeys[i], streams[i]});
    }
    InMemoryTable(const InMemoryTable&) = delete;
    InMemoryTable& operator=(const InMemoryTable&) = delete;

    shell::EmbeddedFileTable Table() const { return {hash.HashKey, hash.Pairs, entries}; }
    // Replaces the stored stream at a position (for damaged-data cases).
    void SetStream(std::size_t position, std::string stream) {
        streams[position] = std::move(stream);
        entries[position].Data = streams[position];
    }
    const std::string& Stream(std::size_t position) const { return streams[position]; }

private:
    PerfectHash hash;
    std::vector<std::string> storedKeys;
    std::vector<std::string> streams;
    std::vector<shell::EmbeddedEntry> entries;
};

} // namespace tools
