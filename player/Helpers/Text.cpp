#include "Helpers/Text.h"

#include <algorithm>

namespace Morvanel::UI::Helpers {

namespace {
// White space in UTF-8: the ASCII controls and space, and the Unicode blanks a reader can type or paste
// (next line, no-break spaces, the spaces of U+2000 to U+200B, line and paragraph separators, the
// ideographic space and the byte-order mark).
constexpr std::string_view kBlanks[] = {" ",      "\t",     "\n",     "\v",     "\f",     "\r",     "\u0085",
                                        "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
                                        "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u200B",
                                        "\u2028", "\u2029", "\u202F", "\u205F", "\u3000", "\uFEFF"};

// The length of the blank that `text` starts (or, with `atEnd`, ends) with; 0 when there is none.
std::size_t BlankAt(std::string_view text, bool atEnd) {
    for (const std::string_view blank : kBlanks)
        if (atEnd ? text.ends_with(blank) : text.starts_with(blank)) return blank.size();
    return 0;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string_view Text::Trim(std::string_view text) {
    while (const std::size_t blank = BlankAt(text, false))
        text.remove_prefix(blank);
    while (const std::size_t blank = BlankAt(text, true))
        text.remove_suffix(blank);
    return text;
}

std::vector<std::string_view> Text::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Text::ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool Text::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Lower(x) == Lower(y); });
}

} // namespace Morvanel::UI::Helpers
