#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Morvanel::UI::Helpers {

// Colour texts of the settings, preferences and data files: "#AARRGGBB" or "#RRGGBB" (made opaque),
// the "#" optional, digits in either case; empty text is opaque black.
class Color {
public:
    struct Argb {
        std::uint8_t A = 0;
        std::uint8_t R = 0;
        std::uint8_t G = 0;
        std::uint8_t B = 0;
        friend bool operator==(const Argb&, const Argb&) = default;
    };

    // The "#AARRGGBB" form a text stands for, digits as written. Throws std::invalid_argument
    // "hexColor was not provided in the correct format" for any other length.
    static std::string Normalize(std::string_view text);

    // Throws as Normalize, and NumberFormatError for a pair that is not hexadecimal.
    static Argb Parse(std::string_view text);

    // "#" and two upper-case digits each for alpha, red, green and blue: the form the player stores.
    static std::string ToText(Argb color);
};

} // namespace Morvanel::UI::Helpers
