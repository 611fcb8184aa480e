#pragma once
// Finds a hash key and displacement pairs that give every key its own table position (hash, displace
// and compress: buckets of about five keys, the fullest bucket placed first).
#include "EmbeddedFileTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct PerfectHash {
    std::uint64_t HashKey = 0;
    std::vector<shell::DisplacementPair> Pairs;
    std::vector<std::size_t> Order; // Order[position] = index of the key stored at that position
};

// Deterministic: the same keys give the same table. Throws std::runtime_error when keys repeat.
PerfectHash BuildPerfectHash(const std::vector<std::string>& keys);

} // namespace tools
