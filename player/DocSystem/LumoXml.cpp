/*
 * Converts between plain text and markup text with one table of four references: escaping looks up
 * a character to find its reference, unescaping looks up a reference to find its character.
 */
#include "LumoXml.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Morvanel::UI::DocSystem {

namespace {

// "~" is the main text's batch mark, so text holds it as a reference (the engine's filter writes it so).
constexpr std::array<std::pair<std::string_view, char>, 4> References{
    {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&#126;", '~'}}};

} // namespace

std::string LumoXml::Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Going byte by byte is enough for UTF-8, as the four characters are ASCII and never occur
    // inside a multi-byte sequence.
    for (const char c : text) {
        const auto* reference =
            std::find_if(References.begin(), References.end(), [c](const auto& r) { return r.second == c; });
        if (reference == References.end())
            escaped += c;
        else
            escaped += reference->first;
    }
    return escaped;
}

std::string LumoXml::Unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto* reference =
            text[i] != '&' ? References.end()
                           : std::find_if(References.begin(), References.end(),
                                          [&](const auto& r) { return text.substr(i).starts_with(r.first); });
        if (reference == References.end()) {
            plain += text[i++];
        } else {
            plain += reference->second;
            // Stepping over the whole reference keeps the decoded character out of the next
            // comparison: from "&amp;lt;" the first step yields "&", and "lt;" is then copied byte
            // by byte.
            i += reference->first.size();
        }
    }
    return plain;
}

} // namespace Morvanel::UI::DocSystem
