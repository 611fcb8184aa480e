/*
 * Tables of texts and expected values fix what NumberText accepts, and formatting is checked both
 * by exact text and by reading it back. A rejected text is an empty optional, so no number has to
 * stand for failure.
 */
#include "Helpers/NumberText.h"

#include <gtest/gtest.h>

#include <optional>

namespace Morvanel::UI::Helpers {
namespace {

// A digit is needed on at least one side of the point, so ".5" and "5." pass while "." does not.
// The whole text must be used up: "12px" gives none, not 12.
TEST(NumberTextTest, ParsesDecimals) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"825", 825.0},      {"13.5", 13.5},        {"-35", -35.0},        {" 40 ", 40.0},
        {"+2", 2.0},         {".5", 0.5},           {"5.", 5.0},           {"1e3", 1000.0},
        {"", std::nullopt},  {"abc", std::nullopt}, {"1,5", std::nullopt}, {"12px", std::nullopt},
        {"-", std::nullopt}, {".", std::nullopt},   {"1e", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(NumberText::ParseDecimal(text), expected) << text;
}

// One sign at most is allowed, fractions are refused rather than rounded, and 99999999999 gives
// none because it does not fit a 32-bit int.
TEST(NumberTextTest, ParsesWholeNumbers) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1},
        {"-7", -7},
        {"+3", 3},
        {" 0 ", 0},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"++1", std::nullopt},
        {"+-5", std::nullopt},
        {"-+5", std::nullopt},
        {"99999999999", std::nullopt},
        {"x", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(NumberText::ParseWholeNumber(text), expected) << text;
}

TEST(NumberTextTest, FormatsShortestRoundTrip) {
    EXPECT_EQ(NumberText::FormatDecimal(825), "825");
    EXPECT_EQ(NumberText::FormatDecimal(13.5), "13.5");
    EXPECT_EQ(NumberText::FormatDecimal(0.1), "0.1");
    EXPECT_EQ(NumberText::FormatDecimal(-35), "-35");
    EXPECT_EQ(NumberText::FormatDecimal(1000000), "1000000");
    // Values such as 1.0 / 3.0 have no exact decimal text, so only a full round trip shows that no
    // digit was lost.
    for (const double value : {1.0 / 3.0, 412.5, 1e-7, 123456.789})
        EXPECT_EQ(NumberText::ParseDecimal(NumberText::FormatDecimal(value)), value);
}

} // namespace
} // namespace Morvanel::UI::Helpers
