#pragma once

#include "toolkit/core/Brush.h"

#include <string>
#include <string_view>

namespace Morvanel::UI::Helpers {

// Colour texts of the settings, preferences and data files: "#AARRGGBB" or "#RRGGBB" (made opaque),
// the "#" optional, digits in either case; empty text is opaque black.
class Color {
public:
    // The "#AARRGGBB" form a text stands for, digits as written. Throws std::invalid_argument
    // "hexColor was not provided in the correct format" for any other length.
    static std::string Normalize(std::string_view text);

    // Throws as Normalize, and NumberFormatError for a pair that is not hexadecimal.
    static toolkit::Color Parse(std::string_view text);

    // The solid brush of a colour text, made once per normalised text (case-sensitive) and shared for
    // the run: callers never change it. Throws as Parse.
    static toolkit::BrushPtr SolidColorBrush(std::string_view text);

    // "#" and two upper-case digits each for alpha, red, green and blue: the form the player stores.
    static std::string ToText(toolkit::Color color);
};

} // namespace Morvanel::UI::Helpers
