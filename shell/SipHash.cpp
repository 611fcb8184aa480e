#include "SipHash.h"

#include <bit>

namespace shell {
namespace {

class SipState {
public:
    SipState(std::uint64_t k0, std::uint64_t k1, bool wide)
        : v0(0x736f6d6570736575ULL ^ k0), v1(0x646f72616e646f6dULL ^ k1), v2(0x6c7967656e657261ULL ^ k0),
          v3(0x7465646279746573ULL ^ k1) {
        if (wide) v1 ^= 0xee;
    }

    void Absorb(std::uint64_t m, unsigned rounds) {
        v3 ^= m;
        Rounds(rounds);
        v0 ^= m;
    }

    void Rounds(unsigned n) {
        for (unsigned i = 0; i < n; ++i) {
            v0 += v1;
            v1 = std::rotl(v1, 13);
            v1 ^= v0;
            v0 = std::rotl(v0, 32);
            v2 += v3;
            v3 = std::rotl(v3, 16);
            v3 ^= v2;
            v0 += v3;
            v3 = std::rotl(v3, 21);
            v3 ^= v0;
            v2 += v1;
            v1 = std::rotl(v1, 17);
            v1 ^= v2;
            v2 = std::rotl(v2, 32);
        }
    }

    // Absorbs the whole message with its length byte, as the reference does before finalization.
    void Message(std::string_view data, unsigned c) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data());
        const std::size_t full = data.size() & ~std::size_t{7};
        for (std::size_t i = 0; i < full; i += 8)
            Absorb(Load(p + i, 8), c);
        std::uint64_t last = static_cast<std::uint64_t>(data.size() & 0xff) << 56;
        last |= Load(p + full, data.size() - full);
        Absorb(last, c);
    }

    std::uint64_t Finish(std::uint64_t mark, unsigned d, bool second) {
        if (second)
            v1 ^= mark;
        else
            v2 ^= mark;
        Rounds(d);
        return v0 ^ v1 ^ v2 ^ v3;
    }

private:
    static std::uint64_t Load(const unsigned char* p, std::size_t n) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < n; ++i)
            value |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        return value;
    }

    std::uint64_t v0, v1, v2, v3;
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
    result.H2 = state.Finish(0xdd, d, true);
    return result;
}

} // namespace shell
