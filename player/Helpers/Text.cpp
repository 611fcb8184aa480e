/*
 * Works on UTF-8 text byte by byte and leaves characters whole, because the bytes of a multi-byte
 * sequence are all 0x80 or above and cannot be mistaken for ASCII. Trimming peels blanks off
 * through BlankAt, case handling goes through Lower, and the encoder writes through AppendUtf8.
 * Trim and Split return views into the caller's text, which must outlive them; the other
 * operations build new strings. There is no shared state beyond constant tables.
 */
#include "Helpers/Text.h"

#include <algorithm>

namespace Morvanel::UI::Helpers {

namespace {
constexpr std::string_view kAsciiBlanks = " \t\n\v\f\r";

// White space in UTF-8: the ASCII controls and space, and the Unicode blanks a reader can type or paste
// (next line, no-break spaces, the spaces of U+2000 to U+200B, line and paragraph separators, the
// ideographic space and the byte-order mark).
constexpr std::string_view kBlanks[] = {" ",      "\t",     "\n",     "\v",     "\f",     "\r",     "\u0085",
                                        "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
                                        "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u200B",
                                        "\u2028", "\u2029", "\u202F", "\u205F", "\u3000", "\uFEFF"};

// The length of the blank that `text` starts (or, with `atEnd`, ends) with; 0 when there is none.
std::size_t BlankAt(std::string_view text, bool atEnd) {
    // front() and back() need at least one character; the 0 also ends Trim's loops once a text of
    // blanks is used up.
    if (text.empty()) return 0;
    // Most texts start and end with an ASCII character that is no blank: no table search for those.
    const char edge = atEnd ? text.back() : text.front();
    if (static_cast<unsigned char>(edge) < 0x80)
        return kAsciiBlanks.find(edge) == std::string_view::npos ? 0 : 1;
    // A blank cannot match the tail of a longer character, since its lead byte never occurs inside
    // another sequence. The size returned is in bytes: 3 for U+3000.
    for (const std::string_view blank : kBlanks)
        if (atEnd ? text.ends_with(blank) : text.starts_with(blank)) return blank.size();
    return 0;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Each branch puts the top bits into the lead byte and six bits into each byte after it. U+20AC
// takes the third: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, which is E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c < 0xDC00;
}

bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c < 0xE000;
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
        // A separator at the very end leaves start equal to the size; find then fails and substr
        // gives the last, empty piece. The result therefore has one piece more than there are
        // separators.
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Text::ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern is found at every position without moving start, so the loop below would
    // not end.
    if (from.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        result.append(text.substr(start, found - start));
        result.append(to);
        // The search goes on in the source text, behind the match, and never looks at result:
        // "aaa" with "a" to "aa" gives six letters and stops.
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

std::string Text::ReplaceEach(std::string_view text, std::span<const Replacement> replacements) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const auto match =
            std::find_if(replacements.begin(), replacements.end(), [text](const Replacement& r) {
                // An empty pattern would match without consuming anything and keep the outer loop
                // running for ever.
                return !r.first.empty() && text.starts_with(r.first);
            });
        if (match == replacements.end()) {
            // No pattern starts here, so one byte is copied; the bytes of a longer character
            // follow in later rounds, in order.
            result += text.front();
            text.remove_prefix(1);
            continue;
        }
        result.append(match->second);
        text.remove_prefix(match->first.size());
    }
    return result;
}

std::string Text::ToLowerAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), Lower);
    return result;
}

bool Text::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // With both ends given, std::equal returns false for texts of different length instead of
    // reading past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string Text::Utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The low half is consumed here too, by the ++i. D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. A half without its partner falls through unchanged.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Text::Utf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte alone decides the length, and the next line masks off its length bits to
        // keep the payload.
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // Taking off 0x10000 leaves 20 bits, ten for each half: U+10FFFF becomes 0xFFFFF and so
        // DBFF DFFF.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

} // namespace Morvanel::UI::Helpers
