/*
 * Checks ColorSpace against tables of literal colours: from a hue bar position to a colour, from
 * hue, saturation and value to a colour, and from a colour to its hex text.
 */
#include "Controls/UserSettings/ColorSpace.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls::UserSettings {
namespace {

using toolkit::Color;

TEST(ColorSpaceTest, HueBarPositionsGiveTheSextantsColours) {
    struct Case {
        int Position;
        std::uint32_t Argb;
    };
    // The bar has six sections of 255 steps, 1530 in total, and one channel rises or falls in
    // each. Position 300 is 45 into the second section, where red falls: 255 - 45 = 210, or D2.
    const Case cases[] = {
        {0, 0xFFFF0000},
        {100, 0xFFFF6400},
        {255, 0xFFFFFF00},
        {300, 0xFFD2FF00},
        {510, 0xFF00FF00},
        {600, 0xFF00FF5A},
        {765, 0xFF00FFFF},
        {800, 0xFF00DCFF},
        {1020, 0xFF0000FF},
        {1100, 0xFF5000FF},
        {1275, 0xFFFF00FF},
        {1400, 0xFFFF0082},
        {1529, 0xFFFF0001},
        // The bottom end of the bar is the red of its top.
        {1530, 0xFFFF0000},
    };
    const ColorSpace space;
    for (const Case& c : cases)
        EXPECT_EQ(space.GetColorFromPosition(c.Position, 255), Color::FromUInt(c.Argb)) << c.Position;
}

TEST(ColorSpaceTest, HueBarColourTakesTheGivenAlpha) {
    EXPECT_EQ(ColorSpace().GetColorFromPosition(510, 0x40), Color::FromUInt(0x4000FF00));
}

TEST(ColorSpaceTest, HsvConversion) {
    struct Case {
        float Hue, Saturation, Value;
        std::uint32_t Argb;
    };
    // In the last case hue 30 is halfway from red to yellow: green is 255 x 0.75 = 191.25, giving
    // BF, and blue is 127.5, rounded to 80.
    const Case cases[] = {
        {0, 1, 1, 0xFFFF0000},
        {120, 1, 1, 0xFF00FF00},
        {240, 1, 1, 0xFF0000FF},
        // A full turn is red again.
        {360, 1, 1, 0xFFFF0000},
        {60, 1, 1, 0xFFFFFF00},
        {300, 1, 1, 0xFFFF00FF},
        // No saturation: grey, cut off rather than rounded (127.5 gives 127).
        {0, 0, 0.5f, 0xFF7F7F7F},
        {200, 0, 1, 0xFFFFFFFF},
        {0, 1, 0, 0xFF000000},
        // Rounding halves to the even number: 255 x 0.5 = 127.5 gives 128.
        {0, 1, 0.5f, 0xFF800000},
        {30, 0.5f, 1, 0xFFFFBF80},
    };
    const ColorSpace space;
    for (const Case& c : cases)
        EXPECT_EQ(space.ConvertHsvToRgb(c.Hue, c.Saturation, c.Value), Color::FromUInt(c.Argb))
            << c.Hue << " " << c.Saturation << " " << c.Value;
}

TEST(ColorSpaceTest, HexCodeIsAlphaRedGreenBlueInUpperCase) {
    const ColorSpace space;
    EXPECT_EQ(space.GetHexCode(Color::FromUInt(0x80FF0000)), "#80FF0000");
    // Each byte is below 16, so this checks the leading zero of every pair.
    EXPECT_EQ(space.GetHexCode(Color::FromUInt(0x0A0B0C0D)), "#0A0B0C0D");
    EXPECT_EQ(space.GetHexCode(Color::FromUInt(0xFFabcdef)), "#FFABCDEF");
}

} // namespace
} // namespace Morvanel::UI::Controls::UserSettings
