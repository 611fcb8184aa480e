#pragma once

#include "toolkit/core/Primitives.h"

#include <cstdint>
#include <string>

namespace Morvanel::UI::Controls::UserSettings {

// The colour arithmetic of the colour picker: the pure hue at a place of its hue bar, hue /
// saturation / value to red, green and blue, and the text the player stores for a colour.
class ColorSpace {
public:
    // Steps along the hue bar: six sextants of 255 steps, 0 and 1530 both red.
    static constexpr int PositionCount = 6 * 255;

    // The colour at `position` (0 to 1530) with the given alpha.
    toolkit::Color GetColorFromPosition(int position, std::uint8_t alpha) const;
    // Opaque colour of hue in degrees (0 to 360) and saturation and value from 0 to 1.
    toolkit::Color ConvertHsvToRgb(float hue, float saturation, float value) const;
    // "#" followed by alpha, red, green and blue as two upper-case hexadecimal digits each.
    std::string GetHexCode(toolkit::Color color) const;
};

} // namespace Morvanel::UI::Controls::UserSettings
