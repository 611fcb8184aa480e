/*
 * Pins down how colour texts are read, normalised, written and turned into shared brushes. Parsing
 * has two distinct failures, a wrong length and a bad digit, and the brush tests expect the same
 * ones. Brushes are kept by normalised text, not by colour value, which is why the case of the
 * digits matters in several tests.
 */
#include "Helpers/Color.h"

#include "Helpers/Errors.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Helpers {
namespace {

struct ColorCase {
    const char* text;
    toolkit::Color expected;
};

// The bytes stand in the order alpha, red, green, blue. Six digits get alpha 0xFF, so "FF0000" is
// opaque red, and an empty text is opaque black rather than an error.
TEST(ColorTest, ReadsEightAndSixDigitsWithAndWithoutHash) {
    const ColorCase cases[] = {
        {"#80FF0102", {0x80, 0xFF, 0x01, 0x02}}, {"80FF0102", {0x80, 0xFF, 0x01, 0x02}},
        {"#FF0000", {0xFF, 0xFF, 0x00, 0x00}},   {"FF0000", {0xFF, 0xFF, 0x00, 0x00}},
        {"ff0000", {0xFF, 0xFF, 0x00, 0x00}},    {"#00000000", {0x00, 0x00, 0x00, 0x00}},
        {"#aBcDeF", {0xFF, 0xAB, 0xCD, 0xEF}},   {"", {0xFF, 0x00, 0x00, 0x00}},
    };
    for (const ColorCase& c : cases)
        EXPECT_EQ(Color::Parse(c.text), c.expected) << c.text;
}

TEST(ColorTest, NormalizesToTheHashedEightDigitForm) {
    EXPECT_EQ(Color::Normalize(""), "#FF000000");
    EXPECT_EQ(Color::Normalize("FF0000"), "#FFFF0000");
    EXPECT_EQ(Color::Normalize("#FF0000"), "#FFFF0000");
    // Digits keep their case: "ff0000" is its own text.
    EXPECT_EQ(Color::Normalize("ff0000"), "#FFff0000");
}

TEST(ColorTest, WrongLengthFailsWithTheFormatMessage) {
    for (const char* text : {"#FFF", "FFF", "#", "#FF00000", "#FF0000000", "FF00FF00FF", "#12345"}) {
        // EXPECT_THROW could not check the message, nor that the error is not the
        // NumberFormatError kept for bad digits.
        try {
            Color::Parse(text);
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "hexColor was not provided in the correct format") << text;
            EXPECT_EQ(dynamic_cast<const NumberFormatError*>(&e), nullptr) << text;
        }
    }
}

// Every text here has a valid length of six or eight after one optional hash, so the digits
// themselves must cause the failure. In "##FF00000" the second hash counts as the first of eight
// digits.
TEST(ColorTest, BadDigitFailsWithANumberError) {
    for (const char* text : {"#FFGG0000", "#FF00 000", "ZZ0000", "#FF-10000", "##FF00000"})
        EXPECT_THROW(Color::Parse(text), NumberFormatError) << text;
}

TEST(ColorTest, WritesUpperCaseArgb) {
    EXPECT_EQ(Color::ToText({0x0A, 0xBC, 0x00, 0xFF}), "#0ABC00FF");
    // Small values need their leading zeros: {1, 2, 3, 4} must be written as "#01020304" to be
    // read back.
    EXPECT_EQ(Color::Parse(Color::ToText({1, 2, 3, 4})), (toolkit::Color{1, 2, 3, 4}));
}

TEST(ColorTest, BrushIsMadeOncePerNormalisedText) {
    const toolkit::BrushPtr red = Color::SolidColorBrush("FF0000");
    EXPECT_EQ(red->SolidColor, (toolkit::Color{0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(red->Opacity, 1);
    // Compares the pointers: all three spellings normalise to "#FFFF0000" and must share one
    // brush.
    EXPECT_EQ(Color::SolidColorBrush("#FF0000"), red);
    EXPECT_EQ(Color::SolidColorBrush("#FFFF0000"), red);
    // Lower-case digits are another text: the same colour in a brush of its own.
    const toolkit::BrushPtr lower = Color::SolidColorBrush("ff0000");
    EXPECT_NE(lower, red);
    EXPECT_EQ(lower->SolidColor, red->SolidColor);
    EXPECT_EQ(Color::SolidColorBrush("")->SolidColor, (toolkit::Color{0xFF, 0, 0, 0}));
    EXPECT_EQ(Color::SolidColorBrush("#00000000")->SolidColor, (toolkit::Color{0, 0, 0, 0}));
}

TEST(ColorTest, BadTextMakesNoBrush) {
    EXPECT_THROW(Color::SolidColorBrush("#FFF"), std::invalid_argument);
    EXPECT_THROW(Color::SolidColorBrush("#GG000000"), NumberFormatError);
    // The same text again: a failed first attempt must not leave an entry behind that a second
    // call would return.
    EXPECT_THROW(Color::SolidColorBrush("#GG000000"), NumberFormatError);
}

} // namespace
} // namespace Morvanel::UI::Helpers
