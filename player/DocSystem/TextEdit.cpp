/*
 * Byte-wise string helpers that keep no state; the views returned by Split and Trim point into the
 * caller's text, which must outlive them.
 */
#include "TextEdit.h"

#include <algorithm>

namespace Morvanel::UI::DocSystem::TextEdit {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position without moving start on, so the loop below would
    // never end.
    if (from.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        result.append(text.substr(start, found - start));
        result.append(to);
        // Resuming behind the match in the source keeps inserted text from being searched again:
        // "a" to "aa" turns "aba" into "aabaa".
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    // The rest is a piece even when empty: "a;" split at ";" gives "a" and "", and empty text
    // gives one empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    // Without this, substr would get npos as its start and throw for blank or empty text.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), Lower);
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Passing both ends makes differing lengths unequal, so a prefix never matches.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Lower(x) == Lower(y); });
}

} // namespace Morvanel::UI::DocSystem::TextEdit
