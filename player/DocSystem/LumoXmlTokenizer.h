#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::DocSystem {

// One stretch of story markup as the parser reads it: a tag, or a run of text between tags.
struct LumoXmlToken {
    enum class Kinds { Text, Tag };
    Kinds Kind = Kinds::Text;
    // The stretch as written: a tag from its "<" to its ">", a text run with its references undecoded.
    std::string_view Markup;

    bool IsTag() const { return Kind == Kinds::Tag; }
    bool IsText() const { return Kind == Kinds::Text; }

    friend bool operator==(const LumoXmlToken&, const LumoXmlToken&) = default;
};

// A tag's parts as the parser looks them up.
struct LumoXmlTagParts {
    // The name in lower case; a closing slash written after it (with or without a blank before it)
    // stays on it when the tag has no attributes: "linebreak/".
    std::string Key;
    // What follows the name's first space, unparsed.
    std::string Attributes;

    static LumoXmlTagParts Of(std::string_view tagMarkup);
};

// The one reading of where the markup's tags are, shared by the parser and every pass that rewrites
// markup (spot art, headlines, glossary), so that none of them acts inside a tag or its attributes.
// A tag runs from a "<" to the first ">" after it, unless another "<" comes first: then that "<"
// belongs to the text. Every tag is followed by a text token, empty when a tag follows at once; text
// before the first tag is a token only when it is not empty. The tokens, joined, are the markup.
class LumoXmlTokenizer {
public:
    static std::vector<LumoXmlToken> Tokens(std::string_view markup);
};

} // namespace Morvanel::UI::DocSystem
