#pragma once

#include <cstdint>

namespace Morvanel::VM {

// The generator behind the random opcode: xoshiro128**, seeded unpredictably or with a 32-bit seed, so
// that the same seed gives the same sequence.
class RandomGenerator {
public:
    void Seed(std::uint32_t seed);
    void SeedUnpredictably();
    std::uint32_t Next();

private:
    std::uint32_t s_[4] = {1, 0, 0, 0}; // never all zero
};

} // namespace Morvanel::VM
