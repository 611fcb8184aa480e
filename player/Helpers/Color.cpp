/*
 * Turns colour texts into toolkit colours and brushes, and colours back into text. Normalize
 * brings a text to nine characters, which lets Parse cut four digit pairs at fixed places and
 * gives SolidColorBrush its cache key.
 */
#include "Helpers/Color.h"

#include "Helpers/Errors.h"

#include <map>
#include <stdexcept>

namespace Morvanel::UI::Helpers {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads two characters without checking the length, so the caller must pass a full pair; "fF"
// gives 15 * 16 + 15 = 255.
std::uint8_t HexPair(std::string_view pair) {
    const int high = HexDigit(pair[0]);
    const int low = HexDigit(pair[1]);
    if (high < 0 || low < 0)
        throw NumberFormatError("'" + std::string(pair) + "' is not a hexadecimal number");
    return static_cast<std::uint8_t>(high * 16 + low);
}

} // namespace

std::string Color::Normalize(std::string_view text) {
    std::string t = text.empty() ? std::string("#FF000000") : std::string(text);
    if (t.front() != '#') t.insert(t.begin(), '#');
    // The "#" has to be in place before this length test: "FF8800" has become the seven characters
    // "#FF8800" and now turns into "#FFFF8800".
    if (t.size() == 7) t.insert(1, "FF");
    if (t.size() != 9) throw std::invalid_argument("hexColor was not provided in the correct format");
    return t;
}

toolkit::Color Color::Parse(std::string_view text) {
    const std::string t = Normalize(text);
    const std::string_view digits = std::string_view(t).substr(1);
    return toolkit::Color{HexPair(digits.substr(0, 2)), HexPair(digits.substr(2, 2)),
                          HexPair(digits.substr(4, 2)), HexPair(digits.substr(6, 2))};
}

toolkit::BrushPtr Color::SolidColorBrush(std::string_view text) {
    static std::map<std::string, toolkit::BrushPtr, std::less<>> cache;
    std::string t = Normalize(text);
    if (const auto it = cache.find(t); it != cache.end()) return it->second;
    // Parsing comes before the cache is filled, so a text with bad digits throws and leaves no
    // entry.
    toolkit::BrushPtr brush = toolkit::SolidBrush(Parse(t));
    cache.emplace(std::move(t), brush);
    return brush;
}

std::string Color::ToText(toolkit::Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const std::uint8_t part : {color.A, color.R, color.G, color.B}) {
        text += kDigits[part >> 4];
        text += kDigits[part & 0x0F];
    }
    return text;
}

} // namespace Morvanel::UI::Helpers
