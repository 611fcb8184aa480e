/*
 * Cuts markup into tag and text tokens at its angle brackets, and splits a tag into a lookup key
 * and raw attribute text. Tokens are views into the markup, whose buffer must outlive them, while
 * a tag's parts are copies.
 */
#include "LumoXmlTokenizer.h"

#include "Helpers/Text.h"

namespace Morvanel::UI::DocSystem {

std::vector<LumoXmlToken> LumoXmlTokenizer::Tokens(std::string_view markup) {
    using Kinds = LumoXmlToken::Kinds;
    std::vector<LumoXmlToken> tokens;
    std::size_t open = markup.find('<');
    // Without any "<" the position is npos, and this takes the whole markup as one text.
    if (const std::string_view lead = markup.substr(0, open); !lead.empty())
        tokens.push_back({Kinds::Text, lead});
    while (open != std::string_view::npos) {
        const std::size_t next = markup.find('<', open + 1);
        const std::string_view piece =
            markup.substr(open, next == std::string_view::npos ? next : next - open);
        const std::size_t close = piece.find('>');
        if (close == std::string_view::npos) {
            tokens.push_back({Kinds::Text, piece});
        } else {
            tokens.push_back({Kinds::Tag, piece.substr(0, close + 1)});
            tokens.push_back({Kinds::Text, piece.substr(close + 1)});
        }
        open = next;
    }
    return tokens;
}

LumoXmlTagParts LumoXmlTagParts::Of(std::string_view tagMarkup) {
    // Expects a tag token with both its angle brackets, which are cut off here.
    std::string tag(Helpers::Text::Trim(tagMarkup.substr(1, tagMarkup.size() - 2)));
    // One pass removes one blank before a slash, so a run of blanks needs several.
    while (tag.find(" /") != std::string::npos)
        tag = Helpers::Text::ReplaceAll(tag, " /", "/");
    const auto space = tag.find(' ');
    if (space == std::string::npos) return {Helpers::Text::ToLowerAscii(tag), {}};
    return {Helpers::Text::ToLowerAscii(std::string_view(tag).substr(0, space)), tag.substr(space + 1)};
}

} // namespace Morvanel::UI::DocSystem
