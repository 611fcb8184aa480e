/*
 * Builds and reads the strings that the page and the desktop shell exchange. Answer and
 * ReasonAfter are the two ends of a reply, a word with an optional reason; KeyList and KeysOf are
 * the two ends of the key list in an address, both resting on the percent-encoding here. The
 * functions keep no state and treat unexpected input as no match or as plain text.
 */
#include "Storage/StorageProtocol.h"

#include <algorithm>
#include <cctype>

namespace Morvanel::UI::Storage::Protocol {
namespace {

constexpr std::string_view Hex = "0123456789ABCDEF";
constexpr char KeySeparator = '|';

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string SavedGameKeyPrefix(std::string_view saveGameDirectory) {
    return std::string(ItemKeyPrefix) + std::string(saveGameDirectory) + "\\";
}

std::string Answer(std::string_view word, std::string_view reason) {
    return reason.empty() ? std::string(word) : std::string(word) + ": " + std::string(reason);
}

std::optional<std::string> ReasonAfter(const std::optional<std::string>& answer, std::string_view word,
                                       std::string_view otherwise) {
    // A longer word that merely begins the same is rejected below: after "stored", the rest must
    // be empty or start with ": ".
    if (!answer || !answer->starts_with(word)) return std::nullopt;
    const std::string_view rest = std::string_view(*answer).substr(word.size());
    if (rest.empty()) return std::string(otherwise);
    if (!rest.starts_with(": ")) return std::nullopt;
    return std::string(rest.substr(2));
}

std::string PercentEncode(std::string_view text) {
    std::string encoded;
    // The unsigned type matters: std::isalnum is undefined for negative values, and the shift must
    // give an index from 0 to 15. For "|" (0x7C) the digits are 7 and C, giving "%7C".
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            encoded += static_cast<char>(c);
            continue;
        }
        encoded += '%';
        encoded += Hex[c >> 4];
        encoded += Hex[c & 15];
    }
    return encoded;
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bounds test comes before the two digits are read, so a cut-off escape such as "%4"
        // at the end is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

std::string KeyList(std::span<const std::string> keys) {
    std::string list;
    for (const std::string& key : keys) {
        if (!list.empty()) list += PercentEncode(std::string_view(&KeySeparator, 1));
        list += PercentEncode(key);
    }
    return list;
}

std::vector<std::string> KeysOf(std::string_view list) {
    // KeyList encodes the separator as well, so decoding has to come before the split.
    const std::string decoded = PercentDecode(list);
    std::vector<std::string> keys;
    for (std::size_t at = 0; at <= decoded.size();) {
        const std::size_t end = std::min(decoded.find(KeySeparator, at), decoded.size());
        if (end > at) keys.push_back(decoded.substr(at, end - at));
        // Steps past the separator; after the last key this exceeds the size and ends the loop.
        // Empty pieces, as in "a||b", are skipped.
        at = end + 1;
    }
    return keys;
}

} // namespace Morvanel::UI::Storage::Protocol
