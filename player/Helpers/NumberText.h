#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Morvanel::UI::Helpers {

// Number texts of the player's data and stored preferences, in one fixed format whatever the
// machine's locale: an optional sign, digits, and "." before a fraction ("13", "-35", "13.5").
class NumberText {
public:
    // Surrounding blanks are allowed; anything else that is not a number gives none.
    static std::optional<double> ParseDecimal(std::string_view text);
    static std::optional<int> ParseWholeNumber(std::string_view text);

    // The shortest text that reads back as the same value: 825 -> "825", 13.5 -> "13.5".
    static std::string FormatDecimal(double value);
};

} // namespace Morvanel::UI::Helpers
