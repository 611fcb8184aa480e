/*
 * Checks how hint markup is parsed and searched: elements are found by exact name at any depth, in
 * document order, and their text is joined without the tags. Malformed or empty input fails on
 * construction, a missing title only when it is asked for.
 */
#include "Controls/Hints/HintText.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace Morvanel::UI::Controls::Hints {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Titles(const std::vector<pugi::xml_node>& nodes) {
    std::vector<std::string> titles;
    for (const auto& node : nodes)
        titles.push_back(HintText::Title(node));
    return titles;
}

TEST(HintTextTest, ElementsCountAtAnyDepthInDocumentOrder) {
    const HintText text(R"(<story><hints title="A"><topic title="1"/><group><topic title="2">)"
                        R"(<hint>x</hint><p><hint>y</hint></p></topic></group></hints>)"
                        R"(<other><hints title="B"><topic title="3"/></hints></other></story>)");
    // The pugi nodes are handles that do not own the document, so the HintText must outlive them.
    const auto hints = text.HintsElements();
    EXPECT_THAT(Titles(hints), ElementsAre("A", "B"));
    // Topic 2 sits inside a group element and its second hint inside a p, yet both are found.
    EXPECT_THAT(Titles(HintText::Descendants(hints[0], "topic")), ElementsAre("1", "2"));
    const auto inner = HintText::Descendants(HintText::Descendants(hints[0], "topic")[1], "hint");
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(HintText::Content(inner[1]), "y");
}

TEST(HintTextTest, AHintsTextIsAllTextInsideItWithTheMarkupRemoved) {
    const HintText text(R"(<hints title="T"><topic title="Q"><hint>Ask <b>Ida</b> about )"
                        R"(<![CDATA[the <prism>]]> &amp; go.</hint></topic></hints>)");
    // The pieces "Ask ", "Ida", " about ", "the <prism>" and " & go." are joined with their spaces
    // kept; the brackets in the CDATA section are text, not markup.
    const auto hint = HintText::Descendants(text.HintsElements()[0], "hint")[0];
    EXPECT_EQ(HintText::Content(hint), "Ask Ida about the <prism> & go.");
}

TEST(HintTextTest, NamesAreCaseSensitiveAndOtherElementsAreIgnored) {
    const HintText text(
        R"(<root><Hints title="X"/><HINTS title="Y"/><hints title="Z"><Topic title="t"/></hints></root>)");
    EXPECT_THAT(Titles(text.HintsElements()), ElementsAre("Z"));
    EXPECT_TRUE(HintText::Descendants(text.HintsElements()[0], "topic").empty());
}

TEST(HintTextTest, FaultsOfTheText) {
    EXPECT_THROW(HintText("<hints title='a'><topic></hints>"), std::runtime_error);
    EXPECT_THROW(HintText(""), std::runtime_error) << "an empty text has no root element";
    const HintText untitled("<hints><topic/></hints>");
    EXPECT_THROW(HintText::Title(untitled.HintsElements()[0]), std::runtime_error);
    EXPECT_EQ(HintText::Title(HintText("<hints title=''/>").HintsElements()[0]), "")
        << "an empty title is a title";
}

} // namespace
} // namespace Morvanel::UI::Controls::Hints
