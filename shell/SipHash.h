#pragma once
// SipHash with selectable round counts; the embedded file table hashes its keys with SipHash-1-3 (128-bit).
#include <cstdint>
#include <string_view>

namespace shell {

struct Hash128 {
    std::uint64_t H1 = 0;
    std::uint64_t H2 = 0;
    bool operator==(const Hash128&) const = default;
};

// 64-bit and 128-bit outputs; compression rounds c, finalization rounds d.
std::uint64_t SipHash64(unsigned c, unsigned d, std::uint64_t k0, std::uint64_t k1, std::string_view data);
Hash128 SipHash128(unsigned c, unsigned d, std::uint64_t k0, std::uint64_t k1, std::string_view data);

inline Hash128 SipHash13_128(std::uint64_t k0, std::uint64_t k1, std::string_view data) {
    return SipHash128(1, 3, k0, k1, data);
}

} // namespace shell
