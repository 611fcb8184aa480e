/*
 * Produces a repeatable or an unpredictable stream of 32-bit numbers from four state words, which
 * either seeding method fills and each Next call advances.
 */
#include "RandomGenerator.h"

#include <random>

namespace Morvanel::VM {

void RandomGenerator::Seed(std::uint32_t seed) {
    // SplitMix32-style spreading of the seed over the four words of the state.
    std::uint32_t z = seed;
    for (std::uint32_t& word : s_) {
        z += 0x9E3779B9u;
        std::uint32_t x = z;
        x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
        x = (x ^ (x >> 13)) * 0xC2B2AE35u;
        word = x ^ (x >> 16);
    }
    // From an all-zero state, Next would return zero for ever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

void RandomGenerator::SeedUnpredictably() {
    std::random_device device;
    for (std::uint32_t& word : s_)
        word = device();
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t RandomGenerator::Next() {
    // xoshiro128**
    const std::uint32_t result = ((s_[1] * 5) << 7 | (s_[1] * 5) >> 25) * 9;
    // Taken before s_[1] changes below; the order of these steps fixes the sequence a seed gives.
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = (s_[3] << 11) | (s_[3] >> 21);
    return result;
}

} // namespace Morvanel::VM
