/*
 * Checks Base64 in both directions against fixed texts, over all byte values, and on malformed
 * input that must throw.
 */
#include "Storage/Base64.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Morvanel::UI::Storage {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The lengths 0 to 6 cover each remainder by three, and so two, one and no padding signs.
TEST(Base64Test, EncodesWithPadding) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain));
    }
}

// Counting down from 255 makes the text start with "//79"; 256 bytes leave one over after 85
// groups of three, so padding is covered too.
TEST(Base64Test, RoundTripsEveryByteValue) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(255 - i));
    const std::string text = Base64::Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
}

// Covers wrong lengths, a line break, a blank, the URL-style "-", and padding that is too long,
// leading or in the middle.
TEST(Base64Test, RejectsTextThatIsNotBase64) {
    for (const char* text : {"Zg=", "Zm9", "Zm9v\n", "Zm-v", "Z===", "=Zm9", "Zg==Zg==", "Zm 9v"})
        EXPECT_THROW(Base64::Decode(text), std::invalid_argument) << text;
}

} // namespace
} // namespace Morvanel::UI::Storage
