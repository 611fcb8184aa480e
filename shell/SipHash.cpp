/*
 * Computes a keyed hash of a byte string, as one 64-bit word or as two. Both entry points seed a
 * fresh state from the two key words, absorb the message and then finish, so no state outlives a
 * call. The round counts c and d, like the key, are part of the result: hashes compare only when
 * all of them match.
 */
#include "SipHash.h"

#include <bit>

namespace shell {
namespace {

class SipState {
public:
    SipState(std::uint64_t k0, std::uint64_t k1, bool wide)
        : v0_(0x736f6d6570736575ULL ^ k0), v1_(0x646f72616e646f6dULL ^ k1), v2_(0x6c7967656e657261ULL ^ k0),
          v3_(0x7465646279746573ULL ^ k1) {
        // Sets the 128-bit form apart before any input, so its first half is not the 64-bit hash.
        if (wide) v1_ ^= 0xee;
    }

    void Absorb(std::uint64_t m, unsigned rounds) {
        v3_ ^= m;
        Rounds(rounds);
        v0_ ^= m;
    }

    void Rounds(unsigned n) {
        for (unsigned i = 0; i < n; ++i) {
            v0_ += v1_;
            v1_ = std::rotl(v1_, 13);
            v1_ ^= v0_;
            v0_ = std::rotl(v0_, 32);
            v2_ += v3_;
            v3_ = std::rotl(v3_, 16);
            v3_ ^= v2_;
            v0_ += v3_;
            v3_ = std::rotl(v3_, 21);
            v3_ ^= v0_;
            v2_ += v1_;
            v1_ = std::rotl(v1_, 17);
            v1_ ^= v2_;
            v2_ = std::rotl(v2_, 32);
        }
    }

    // Absorbs the whole message with its length byte, as the reference does before finalization.
    void Message(std::string_view data, unsigned c) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data());
        const std::size_t full = data.size() & ~std::size_t{7};
        for (std::size_t i = 0; i < full; i += 8)
            Absorb(Load(p + i, 8), c);
        // At most seven bytes are left, so they never reach the length in the top byte: 13 bytes
        // give one full word, then five bytes under 0x0d.
        std::uint64_t last = static_cast<std::uint64_t>(data.size() & 0xff) << 56;
        last |= Load(p + full, data.size() - full);
        Absorb(last, c);
    }

    std::uint64_t Finish(std::uint64_t mark, unsigned d, bool second) {
        if (second)
            v1_ ^= mark;
        else
            v2_ ^= mark;
        Rounds(d);
        return v0_ ^ v1_ ^ v2_ ^ v3_;
    }

private:
    static std::uint64_t Load(const unsigned char* p, std::size_t n) {
        std::uint64_t value = 0;
        // Little-endian on every host; n must not exceed 8, or the shift would pass 63 bits.
        for (std::size_t i = 0; i < n; ++i)
            value |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        return value;
    }

    std::uint64_t v0_, v1_, v2_, v3_;
};

} // namespace

std::uint64_t SipHash64(unsigned c, unsigned d, std::uint64_t k0, std::uint64_t k1, std::string_view data) {
    SipState state(k0, k1, false);
    state.Message(data, c);
    return state.Finish(0xff, d, false);
}

Hash128 SipHash128(unsigned c, unsigned d, std::uint64_t k0, std::uint64_t k1, std::string_view data) {
    SipState state(k0, k1, true);
    state.Message(data, c);
    Hash128 result;
    result.H1 = state.Finish(0xee, d, false);
    // Continues from the state H1 left, so the order of these calls matters.
    result.H2 = state.Finish(0xdd, d, true);
    return result;
}

} // namespace shell
