/*
 * Compares the hash with values obtained elsewhere, so that an error in the rounds cannot confirm
 * itself: the published 2-4 vectors in 64 and 128 bits, then 1-3 values from another
 * implementation. The last test checks that the 128-bit hash used for the table reacts to its
 * inputs.
 */
#include "SipHash.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The bytes 00..0f in order; the test below uses the first fifteen as its message.
std::string ReferenceKeyBytes() {
    std::string key;
    for (int i = 0; i < 16; ++i)
        key.push_back(static_cast<char>(i));
    return key;
}

constexpr std::uint64_t ReferenceK0 = 0x0706050403020100ULL; // key bytes 00..07, little-endian
constexpr std::uint64_t ReferenceK1 = 0x0f0e0d0c0b0a0908ULL; // key bytes 08..0f

TEST(SipHash, MatchesThePublishedTwoFourVectors) {
    EXPECT_EQ(shell::SipHash64(2, 4, ReferenceK0, ReferenceK1, ""), 0x726fdb47dd0e0e31ULL);
    const shell::Hash128 wide = shell::SipHash128(2, 4, ReferenceK0, ReferenceK1, "");
    EXPECT_EQ(wide.H1, 0xe6a825ba047f81a3ULL);
    EXPECT_EQ(wide.H2, 0x930255c71472f66dULL);
    // Fifteen message bytes 00..0e: the last one before a full two-block message.
    EXPECT_EQ(shell::SipHash64(2, 4, ReferenceK0, ReferenceK1, ReferenceKeyBytes().substr(0, 15)),
              0xa129ca6149be45e5ULL);
}

// SipHash-1-3 with both keys zero, as Python's bytes hash computes it with PYTHONHASHSEED=0.
TEST(SipHash, MatchesOneThreeValuesOfAnIndependentImplementation) {
    struct Case {
        const char* Text;
        std::uint64_t Hash;
    };
    // The texts are 3, 11 and 20 bytes long: less than one eight-byte block, one block and three
    // bytes over, and two blocks and four over.
    for (const Case& c : {Case{"abc", 0xc03bc3a0042630f2ULL}, Case{"/index.html", 0x400c586a6e2df20aULL},
                          Case{"0123456789abcdef0123", 0x560ed5360a9a319aULL}})
        EXPECT_EQ(shell::SipHash64(1, 3, 0, 0, c.Text), c.Hash) << c.Text;
}

TEST(SipHash, TableHashDependsOnTheSecondKeyAndEveryByte) {
    // Each variant changes one thing: the second key, one letter, or the length. The last check
    // repeats the first call, since a table can be searched only if equal input gives an equal
    // hash.
    const shell::Hash128 base = shell::SipHash13_128(0, 1, "/index.html");
    EXPECT_NE(base, shell::SipHash13_128(0, 2, "/index.html"));
    EXPECT_NE(base, shell::SipHash13_128(0, 1, "/Index.html"));
    EXPECT_NE(base, shell::SipHash13_128(0, 1, "/index.htm"));
    EXPECT_EQ(base, shell::SipHash13_128(0, 1, "/index.html"));
}

} // namespace
