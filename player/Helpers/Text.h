#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Morvanel::UI::Helpers {

// The player's one home for plain text operations: trimming, splitting, replacing, ASCII case and the
// UTF-8/UTF-16 conversions between the page's text and the engine's. It depends on nothing, so every
// player library and the build's tools can use it. Markup escaping is DocSystem::LumoXml's.
class Text {
public:
    // Without white space at either end: spaces, tabs, line ends and the Unicode blanks (no-break
    // spaces and the like), so a text of blanks alone is empty.
    static std::string_view Trim(std::string_view text);
    // Every piece between separators, empty pieces kept: "a||b" gives "a", "", "b"; "" gives "".
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // Every non-overlapping occurrence, left to right, in one pass: what a replacement puts in is not
    // searched again, so a replacement that contains its pattern ends. An empty `from` changes nothing.
    static std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
    // Several patterns (from, to) in one pass, left to right: at each place the first pattern of the
    // list that starts there is replaced, and nothing put in is read again. So an escape and the
    // escaping of its own lead character undo each other exactly.
    using Replacement = std::pair<std::string_view, std::string_view>;
    static std::string ReplaceEach(std::string_view text, std::span<const Replacement> replacements);
    // ASCII letters lowered; other bytes (UTF-8 sequences included) unchanged, whatever the locale.
    static std::string ToLowerAscii(std::string_view text);
    // ASCII case-insensitive equality.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    // UTF-16 to UTF-8: a surrogate pair is one character above U+FFFF (four bytes); a lone surrogate
    // is written as its own three bytes.
    static std::string Utf8(std::u16string_view text);
    // UTF-8 to UTF-16: characters above U+FFFF become surrogate pairs. A sequence cut short at the end
    // gives the bits it has.
    static std::u16string Utf16(std::string_view text);
};

} // namespace Morvanel::UI::Helpers
