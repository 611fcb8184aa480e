#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Helpers {

// The few text operations the player's stored forms are built from.
class Text {
public:
    // Without white space at either end: spaces, tabs, line ends and the Unicode blanks (no-break
    // spaces and the like), so a text of blanks alone is empty.
    static std::string_view Trim(std::string_view text);
    // Every piece between separators, empty pieces kept: "a||b" gives "a", "", "b"; "" gives "".
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // Every non-overlapping occurrence, left to right.
    static std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
    // ASCII case-insensitive equality.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

} // namespace Morvanel::UI::Helpers
