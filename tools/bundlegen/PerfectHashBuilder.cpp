/*
 * Assigns n distinct keys to exactly n table positions, without gaps or collisions.
 * BuildPerfectHash draws hash keys from a generator with a fixed seed, so runs repeat, and passes
 * them to TryKey until one works. TryKey splits the keys into buckets and searches, bucket by
 * bucket, for a displacement pair that sends the bucket's keys to positions still free.
 */
#include "PerfectHashBuilder.h"

#include "SipHash.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>

namespace tools {
namespace {

constexpr std::size_t KeysPerBucket = 5;

struct KeyHash {
    std::uint32_t G = 0;
    std::uint32_t F1 = 0;
    std::uint32_t F2 = 0;
};

// The sum wraps at 32 bits before the modulo, so a lookup must use the same width to reach the
// same position. With F1 = 10, F2 = 4, pair {1, 2} and n = 7 the sum is 16 and the position 2.
std::size_t Place(const KeyHash& hash, const shell::DisplacementPair& pair, std::size_t n) {
    const std::uint32_t mixed = pair.D2 + hash.F1 * pair.D1 + hash.F2;
    return mixed % n;
}

std::optional<PerfectHash> TryKey(std::uint64_t hashKey, const std::vector<std::string>& keys) {
    const std::size_t n = keys.size();
    // Rounds up: 11 keys give 3 buckets.
    const std::size_t bucketCount = (n + KeysPerBucket - 1) / KeysPerBucket;
    std::vector<KeyHash> hashes;
    hashes.reserve(n);
    for (const std::string& key : keys) {
        const shell::Hash128 h = shell::SipHash13_128(0, hashKey, key);
        hashes.push_back({static_cast<std::uint32_t>(h.H1 >> 32), static_cast<std::uint32_t>(h.H1),
                          static_cast<std::uint32_t>(h.H2)});
    }
    std::vector<std::vector<std::size_t>> buckets(bucketCount);
    for (std::size_t i = 0; i < n; ++i)
        buckets[hashes[i].G % bucketCount].push_back(i);
    std::vector<std::size_t> bucketOrder(bucketCount);
    std::iota(bucketOrder.begin(), bucketOrder.end(), 0);
    // Large buckets need several free positions at once, so they go while the table is emptiest.
    // Ties stay in index order, which keeps the result repeatable.
    std::stable_sort(bucketOrder.begin(), bucketOrder.end(),
                     [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

    PerfectHash result{hashKey, std::vector<shell::DisplacementPair>(bucketCount), {}};
    std::vector<std::optional<std::size_t>> slots(n);
    // Holds the generation that last claimed each position, so a new pair needs no clearing of the
    // array.
    std::vector<std::uint64_t> tried(n, 0);
    std::uint64_t generation = 0;
    std::vector<std::size_t> placed;
    for (std::size_t b : bucketOrder) {
        bool done = false;
        for (std::uint32_t d1 = 0; d1 < n && !done; ++d1)
            for (std::uint32_t d2 = 0; d2 < n && !done; ++d2) {
                ++generation;
                placed.clear();
                const shell::DisplacementPair pair{d1, d2};
                bool fits = true;
                // An empty bucket accepts the first pair, {0, 0}.
                for (std::size_t key : buckets[b]) {
                    const std::size_t position = Place(hashes[key], pair, n);
                    if (slots[position] || tried[position] == generation) {
                        fits = false;
                        break;
                    }
                    tried[position] = generation;
                    placed.push_back(position);
                }
                if (!fits) continue;
                for (std::size_t i = 0; i < placed.size(); ++i)
                    slots[placed[i]] = buckets[b][i];
                result.Pairs[b] = pair;
                done = true;
            }
        if (!done) return std::nullopt;
    }
    result.Order.reserve(n);
    // With every bucket placed, n keys fill n distinct slots, so each slot has a value.
    for (const std::optional<std::size_t>& slot : slots)
        result.Order.push_back(*slot);
    return result;
}

} // namespace

PerfectHash BuildPerfectHash(const std::vector<std::string>& keys) {
    // Equal keys hash alike under every hash key, so no attempt could separate them.
    if (std::set<std::string>(keys.begin(), keys.end()).size() != keys.size())
        throw std::runtime_error("the table's keys must be unique");
    if (keys.empty()) return {};
    std::mt19937_64 random(0x7e11a307e5eedULL);
    for (int attempt = 0; attempt < 1000; ++attempt)
        if (std::optional<PerfectHash> found = TryKey(random(), keys)) return *found;
    throw std::runtime_error("no perfect hash found for the table's keys");
}

} // namespace tools
