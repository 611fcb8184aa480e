/*
 * Checks how art entries are read from XML and how their tags are then put into marked-up text.
 * The first tests work on a table of their own: Load fills it in document order, and InsertSpotArt
 * applies the entries in that same order. The last test goes through the shared SpotArt functions,
 * where Init takes a callback that supplies the parsed document and Reset drops the table. That
 * table outlives a test, so the test resets it at both ends.
 */
#include "DocSystem/SpotArt.h"
#include "DocSystem/SpotArtTable.h"

#include <gtest/gtest.h>

using namespace Morvanel::UI::DocSystem;

namespace {

// An error thrown by Load escapes from here and fails the calling test, so pass only XML that
// should load.
SpotArtTable Table(std::string_view xml) {
    SpotArtTable table;
    table.Load(xml);
    return table;
}

TEST(SpotArtTable, ReadsOnlyArtWithTextMatchAtAnyDepth) {
    // "cover" has no TextMatch and is skipped without an error. ShowText is true when absent, and
    // " FALSE " shows that spaces and case are ignored.
    const auto table = Table(R"(<Arts><Art ID="cover"/><Group><Art ID="a" TextMatch="Once" /></Group>
        <Art ID="b" TextMatch="Two" ShowText=" FALSE "/><Art ID="c" TextMatch="Three" ShowText="True"/></Arts>)");
    EXPECT_EQ(table.Entries(), (std::vector<SpotArtTable::Entry>{
                                   {"a", "Once", true}, {"b", "Two", false}, {"c", "Three", true}}));
}

struct BadCase {
    const char* name;
    const char* xml;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class SpotArtTableFailure : public testing::TestWithParam<BadCase> {};

// Every case starts with a valid "a", so exactly one entry must remain when the second element
// throws.
TEST_P(SpotArtTableFailure, FailsAtTheElementKeepingEarlierEntries) {
    SpotArtTable table;
    EXPECT_THROW(table.Load(GetParam().xml), SpotArtError);
    ASSERT_EQ(table.Entries().size(), 1u);
    EXPECT_EQ(table.Entries()[0].ArtID, "a");
}

// The names become part of the test names, so keep them unique and to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpotArtTableFailure,
    testing::Values(
        BadCase{"missing_id", R"(<Arts><Art ID="a" TextMatch="x"/><Art TextMatch="y"/></Arts>)"},
        BadCase{"repeated_id", R"(<Arts><Art ID="a" TextMatch="x"/><Art ID="a" TextMatch="y"/></Arts>)"},
        BadCase{"bad_show_text",
                R"(<Arts><Art ID="a" TextMatch="x"/><Art ID="b" TextMatch="y" ShowText="yes"/></Arts>)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpotArtTable, NotXmlFails) {
    SpotArtTable table;
    EXPECT_THROW(table.Load("<Arts>"), SpotArtError);
}

TEST(SpotArtTable, InsertSpotArt) {
    const auto table =
        Table(R"(<Arts><Art ID="a" TextMatch="Once upon"/><Art ID="b" TextMatch="gone" ShowText="false"/>
        <Art ID="c" TextMatch="red door"/><Art ID="d" TextMatch="door"/></Arts>)");
    // Before every occurrence; with show text false the passage itself goes.
    EXPECT_EQ(table.InsertSpotArt("Once upon a time. Once upon. It is gone."),
              "<Art ID=\"a\" />Once upon a time. <Art ID=\"a\" />Once upon. It is <Art ID=\"b\" />.");
    // Later entries search the text as changed by earlier ones.
    EXPECT_EQ(table.InsertSpotArt("the red door"), "the <Art ID=\"c\" />red <Art ID=\"d\" />door");
    EXPECT_EQ(table.InsertSpotArt("Once Upon"), "Once Upon"); // exact case
    EXPECT_EQ(SpotArtTable{}.InsertSpotArt("Once upon"), "Once upon");
}

// Only the text the reader sees is searched: never a tag, an attribute value or a reference's letters.
TEST(SpotArtTable, InsertsIntoTextRunsOnly) {
    // The XML parser decodes the last TextMatch to "a < b", yet it must match text written as "a
    // &lt; b", which stays escaped in the result.
    const auto table = Table(R"(<Arts><Art ID="f" TextMatch="Courier New"/><Art ID="s" TextMatch="Span"/>)"
                             R"(<Art ID="amp" TextMatch="amp"/><Art ID="lt" TextMatch="a &lt; b"/></Arts>)");
    EXPECT_EQ(table.InsertSpotArt(R"(<Span FontFamily="Courier New">Courier New</Span>)"),
              R"(<Span FontFamily="Courier New"><Art ID="f" />Courier New</Span>)");
    EXPECT_EQ(table.InsertSpotArt("x &amp; y"), "x &amp; y");
    EXPECT_EQ(table.InsertSpotArt("<b>a &lt; b</b>"), "<b><Art ID=\"lt\" />a &lt; b</b>");
    // Text before the first tag, and a "<" that no ">" closes, are text as the parser reads them.
    EXPECT_EQ(table.InsertSpotArt("Span<Span"), "<Art ID=\"s\" />Span&lt;<Art ID=\"s\" />Span");
}

TEST(SpotArtTable, EmptyMatchTextChangesNothing) {
    // An empty string is found at every position, so such an entry has to be passed over when
    // inserting.
    const auto table = Table(R"(<Arts><Art ID="a" TextMatch=""/></Arts>)");
    EXPECT_EQ(table.InsertSpotArt("text"), "text");
}

} // namespace

namespace {

// load_buffer copies the characters, so the document does not depend on the view after the return.
pugi::xml_document Document(std::string_view xml) {
    pugi::xml_document document;
    document.load_buffer(xml.data(), xml.size());
    return document;
}

TEST(SpotArt, TableExistsOnlyAfterInitAndKeepsWhatWasRead) {
    Morvanel::UI::SpotArt::Reset();
    EXPECT_EQ(Morvanel::UI::SpotArt::Table(), nullptr);
    EXPECT_EQ(Morvanel::UI::SpotArt::InsertSpotArt("Once"), "Once");

    // The second element repeats the ID "a", so Init throws after one entry has been read, and
    // that entry still works below.
    EXPECT_THROW(Morvanel::UI::SpotArt::Init([] {
                     return Document(
                         R"(<Arts><Art ID="a" TextMatch="Once"/><Art ID="a" TextMatch="x"/></Arts>)");
                 }),
                 SpotArtError);
    EXPECT_EQ(Morvanel::UI::SpotArt::InsertSpotArt("Once"), "<Art ID=\"a\" />Once");

    // A new Init replaces the table, even when the file cannot be read.
    EXPECT_THROW(
        Morvanel::UI::SpotArt::Init([]() -> pugi::xml_document { throw std::runtime_error("missing"); }),
        std::runtime_error);
    // Must stop the test on null, since the next line dereferences the pointer.
    ASSERT_NE(Morvanel::UI::SpotArt::Table(), nullptr);
    EXPECT_TRUE(Morvanel::UI::SpotArt::Table()->Entries().empty());
    Morvanel::UI::SpotArt::Reset();
}

} // namespace
