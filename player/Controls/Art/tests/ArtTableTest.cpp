// Reading entries of the art table: where they are found, and each attribute's accepted forms.
#include "Controls/Art/ArtTable.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls {
namespace {

// Reads art entries straight from XML text, without a control or a game package. TableOf parses
// the text and moves the document into an ArtTable, OnlyEntry looks up one identifier, and the
// tests then read single attributes from the entry. An absent attribute or a margin with the wrong
// number of parts gives nothing, while a value that cannot be parsed, a repeated identifier or an
// entry without one throws ArtError.
ArtTable TableOf(const std::string& xml) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str()));
    return ArtTable(std::move(document));
}

ArtEntry OnlyEntry(const ArtTable& table, const std::string& id) {
    const auto entry = table.Find(id);
    EXPECT_TRUE(entry.has_value()) << id;
    return *entry;
}

TEST(ArtTableTest, EntriesAreFoundAnywhereAndComparedWithCase) {
    // "B" and "b" stand side by side, so a search blind to case would meet two entries for either
    // of them.
    const ArtTable table =
        TableOf(R"(<Arts><Art ID="A" /><Group><Art ID="B" /><Art ID="b" /></Group></Arts>)");
    EXPECT_EQ(OnlyEntry(table, "B").ID(), "B");
    EXPECT_EQ(OnlyEntry(table, "b").ID(), "b");
    EXPECT_EQ(OnlyEntry(table, "A").ID(), "A");
    EXPECT_FALSE(table.Find("a").has_value());
    // The identifier is compared as given, without trimming: " A" is not "A".
    EXPECT_FALSE(table.Find(" A").has_value());
}

TEST(ArtTableTest, ARepeatedIdentifierIsAnErrorOnlyWhereItIsLookedUp) {
    const ArtTable table = TableOf(R"(<Arts><Art ID="A" /><Art ID="A" /><Art ID="C" /></Arts>)");
    // EntriesWithID returns both entries without complaint; it is Find that insists on no more
    // than one.
    EXPECT_EQ(table.EntriesWithID("A").size(), 2u);
    EXPECT_THROW(table.Find("A"), ArtError);
    EXPECT_EQ(OnlyEntry(table, "C").ID(), "C");
}

TEST(ArtTableTest, AnEntryWithoutIdentifierFailsEveryLookup) {
    const ArtTable table = TableOf(R"(<Arts><Art ID="A" /><Art Path="Images/x.png" /></Arts>)");
    // The entry at fault is not the one asked for. Every lookup has to read the identifiers of the
    // table, so it fails even for "Z", which no entry carries.
    EXPECT_THROW(table.Find("A"), ArtError);
    EXPECT_THROW(table.EntriesWithID("Z"), ArtError);
}

TEST(ArtTableTest, AbsentAttributesGiveNothing) {
    const ArtTable table = TableOf(R"(<Arts><Art ID="A" /></Arts>)");
    const ArtEntry entry = OnlyEntry(table, "A");
    EXPECT_FALSE(entry.Width());
    EXPECT_FALSE(entry.Height());
    EXPECT_FALSE(entry.Margin());
    EXPECT_FALSE(entry.Align());
    EXPECT_FALSE(entry.Fade());
    // The path is plain text, so its absence shows as an empty string.
    EXPECT_EQ(entry.Path(), "");
    EXPECT_FALSE(entry.IsLink());
}

TEST(ArtTableTest, NumbersAndMargins) {
    // Spaces around a number are accepted, both in Width and around the single parts of the
    // margin, whose order is left, top, right, bottom.
    const ArtTable table =
        TableOf(R"(<Arts><Art ID="A" Width=" 280 " Height="182.5" Margin="1, 2,3 ,40" /></Arts>)");
    const ArtEntry entry = OnlyEntry(table, "A");
    EXPECT_EQ(entry.Width(), 280);
    EXPECT_EQ(entry.Height(), 182.5);
    ASSERT_TRUE(entry.Margin());
    EXPECT_EQ(entry.Margin()->Left, 1);
    EXPECT_EQ(entry.Margin()->Top, 2);
    EXPECT_EQ(entry.Margin()->Right, 3);
    EXPECT_EQ(entry.Margin()->Bottom, 40);
}

TEST(ArtTableTest, AMarginWithOtherThanFourPartsIsIgnored) {
    // Three parts, five parts, an empty value and a single number: the wrong count makes the
    // margin count as absent, before any part matters.
    for (const char* margin : {"0,0,40", "1,2,3,4,5", "", "7"}) {
        const std::string xml = std::string(R"(<Arts><Art ID="A" Margin=")") + margin + R"(" /></Arts>)";
        // The table is a temporary that lives until the end of this full expression, so the entry
        // is read while its table still exists.
        EXPECT_FALSE(OnlyEntry(TableOf(xml), "A").Margin()) << margin;
    }
}

TEST(ArtTableTest, ValuesThatDoNotParseThrow) {
    // The margin of "M" has its four parts, so it is not ignored for its count and fails on the
    // part "x".
    const ArtTable table = TableOf(R"(<Arts>
        <Art ID="W" Width="wide" /><Art ID="H" Height="12px" /><Art ID="M" Margin="0,0,x,0" />
        <Art ID="A" Align="Top" /><Art ID="F" Fade="yes" /></Arts>)");
    EXPECT_THROW(OnlyEntry(table, "W").Width(), ArtError);
    EXPECT_THROW(OnlyEntry(table, "H").Height(), ArtError);
    EXPECT_THROW(OnlyEntry(table, "M").Margin(), ArtError);
    EXPECT_THROW(OnlyEntry(table, "A").Align(), ArtError);
    EXPECT_THROW(OnlyEntry(table, "F").Fade(), ArtError);
}

TEST(ArtTableTest, AlignAndFadeInEitherCase) {
    // Unlike identifiers, these values are compared without regard to case, and the spaces in "
    // False " are dropped.
    const ArtTable table = TableOf(R"(<Arts>
        <Art ID="1" Align="left" Fade="FALSE" /><Art ID="2" Align="RIGHT" Fade="true" />
        <Art ID="3" Align="Center" Fade=" False " /></Arts>)");
    EXPECT_EQ(OnlyEntry(table, "1").Align(), ArtAlign::Left);
    EXPECT_EQ(OnlyEntry(table, "1").Fade(), false);
    EXPECT_EQ(OnlyEntry(table, "2").Align(), ArtAlign::Right);
    EXPECT_EQ(OnlyEntry(table, "2").Fade(), true);
    EXPECT_EQ(OnlyEntry(table, "3").Align(), ArtAlign::Center);
    EXPECT_EQ(OnlyEntry(table, "3").Fade(), false);
}

TEST(ArtTableTest, LinkEntriesNeedBothLinkAttributesAndNoPath) {
    // A path that is there wins over both link attributes, but one made of blanks counts as no
    // path, so "BlankPath" is a link. The address and the text of a link come back trimmed.
    const ArtTable table = TableOf(R"(<Arts>
        <Art ID="Link" LinkUrl=" https://example.org/a " LinkText=" About " />
        <Art ID="UrlOnly" LinkUrl="https://example.org/" />
        <Art ID="WithPath" Path="Images/x.png" LinkUrl="https://example.org/" LinkText="About" />
        <Art ID="BlankPath" Path="  " LinkUrl="https://example.org/" LinkText="About" /></Arts>)");
    const ArtEntry link = OnlyEntry(table, "Link");
    EXPECT_TRUE(link.IsLink());
    EXPECT_EQ(link.LinkUrl(), "https://example.org/a");
    EXPECT_EQ(link.LinkText(), "About");
    EXPECT_FALSE(OnlyEntry(table, "UrlOnly").IsLink());
    EXPECT_FALSE(OnlyEntry(table, "WithPath").IsLink());
    EXPECT_TRUE(OnlyEntry(table, "BlankPath").IsLink());
    EXPECT_EQ(OnlyEntry(table, "WithPath").Path(), "Images/x.png");
}

} // namespace
} // namespace Morvanel::UI::Controls
