/*
 * Checks how markup is cut into tag and text tokens, and how a single tag is divided into its key
 * and its attributes. For a tokenizer case, Describe flattens the tokens into one string to
 * compare, and the same tokens are then joined again to show that no character was lost or added.
 * The tag cases flatten the two parts in the same way with a small lambda.
 */
#include "DocSystem/LumoXmlTokenizer.h"

#include <gtest/gtest.h>

using namespace Morvanel::UI::DocSystem;

namespace {

// "T:" before a text token, "<>:" before a tag, tokens separated by "|".
std::string Describe(std::string_view markup) {
    std::string text;
    for (const LumoXmlToken& token : LumoXmlTokenizer::Tokens(markup)) {
        // The separator can depend on text being empty because each token writes its prefix first:
        // "<b>" gives "<>:<b>", and the empty text behind the tag still adds "|T:".
        if (!text.empty()) text += '|';
        text += (token.IsTag() ? "<>:" : "T:") + std::string(token.Markup);
    }
    return text;
}

struct Case {
    const char* name;
    const char* markup;
    const char* tokens;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Tokenizer : public testing::TestWithParam<Case> {};

TEST_P(Tokenizer, SplitsIntoTagsAndText) {
    EXPECT_EQ(Describe(GetParam().markup), GetParam().tokens);
    // Joined again, the tokens are the markup.
    std::string joined;
    for (const LumoXmlToken& token : LumoXmlTokenizer::Tokens(GetParam().markup))
        joined += token.Markup;
    EXPECT_EQ(joined, GetParam().markup);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Tokenizer,
    testing::Values(Case{"empty", "", ""}, Case{"text_alone", "a &lt; b", "T:a &lt; b"},
                    Case{"every_tag_has_its_text", "<b>x<i></i>", "<>:<b>|T:x|<>:<i>|T:|<>:</i>|T:"},
                    Case{"lead_text", "a<b>", "T:a|<>:<b>|T:"},
                    Case{"attributes_belong_to_the_tag", "<Art ID=\"a b\" />c", "<>:<Art ID=\"a b\" />|T:c"},
                    // A "<" that another "<" follows before any ">" is text; a later ">" in the text
                    // part stays text.
                    Case{"unclosed_bracket_is_text", "a<b<c>d>e", "T:a|T:<b|<>:<c>|T:d>e"},
                    Case{"bracket_at_the_end", "x<", "T:x|T:<"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LumoXmlTagParts, KeyAndAttributesAsTheParserReadsThem) {
    const auto parts = [](std::string_view tag) {
        const LumoXmlTagParts p = LumoXmlTagParts::Of(tag);
        return p.Key + "|" + p.Attributes;
    };
    EXPECT_EQ(parts("<Bold>"), "bold|");
    // Blanks are dropped, and a slash with no attribute before it stays in the key. In the next
    // case an attribute comes first, so the slash ends up in the attributes.
    EXPECT_EQ(parts("< LineBreak / >"), "linebreak/|");
    EXPECT_EQ(parts("<Art ID=\"a\" />"), "art|ID=\"a\"/");
    EXPECT_EQ(parts("<TopicList Character=\"Ansel Brandt\">"), "topiclist|Character=\"Ansel Brandt\"");
    EXPECT_EQ(parts("<>"), "|");
}

} // namespace
