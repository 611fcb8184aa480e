/*
 * Checks the picture table of Arts.xml against the things it has to agree with: the bitmaps on
 * disk, the page size in Settings.xml and the text of the story source. LoadArtTable builds a map
 * keyed by ID for each test that needs it, and PictureFile turns an entry's path into the file to
 * open. Each entry also keeps its XML node, through which the story text test reads the attributes
 * that have no field of their own. The bookmark drawing test goes straight to its file and never
 * loads the table.
 */
#include "GameFiles.h"
#include "PictureSize.h"

#include "Helpers/Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>

using Morvanel::UI::Helpers::Text;
using Vellamore::Tests::LoadGameFile;

namespace {

// Node is a handle into the parsed document and doesn't own it, so an entry may be used only while
// that document lives.
struct ArtEntry {
    std::string Path;
    int Width = 0;
    int Height = 0;
    std::string Margin;
    std::string Fade;
    pugi::xml_node Node;
};

std::map<std::string, ArtEntry> LoadArtTable() {
    // Static because the entries returned hold nodes of this document: with a local one, each Node
    // would dangle as soon as the function returned. It also means the file is parsed once,
    // however many tests ask for the table.
    static const pugi::xml_document doc = LoadGameFile("Arts.xml");
    std::map<std::string, ArtEntry> table;
    for (const pugi::xpath_node& node : doc.select_nodes("//Art")) {
        const pugi::xml_node art = node.node();
        const std::string id = art.attribute("ID").value();
        EXPECT_FALSE(id.empty()) << "an Art without ID";
        // An absent attribute reads as an empty string or as 0, so the tests can't tell a missing
        // Fade from an empty one.
        ArtEntry entry{art.attribute("Path").value(),    art.attribute("Width").as_int(),
                       art.attribute("Height").as_int(), art.attribute("Margin").value(),
                       art.attribute("Fade").value(),    art};
        // On a repeated ID emplace keeps the first entry and returns false. The failure is
        // recorded but loading goes on, so the rest of the table is still checked.
        EXPECT_TRUE(table.emplace(id, entry).second) << "repeated art identifier " << id;
    }
    return table;
}

// The picture folder holds each file under the lower-cased file name of its path.
std::string PictureFile(const std::string& path) {
    // Only the last component of the path counts: "Images/A.png" and "Images/Sub/a.png" would both
    // lead to a.png in the picture folder.
    const std::string name = Text::ToLowerAscii(std::filesystem::path(path).filename().string());
    return std::string(VELLAMORE_GAME_IMAGES_DIR) + "/" + name;
}

TEST(ArtTable, EveryBitmapExistsWithTheTablesSize) {
    for (const auto& [id, art] : LoadArtTable()) {
        // Entries without a path have no picture to measure, and a .xaml drawing has no bitmap
        // header to read a size from.
        if (art.Path.empty() || art.Path.ends_with(".xaml")) continue;
        SCOPED_TRACE(id + " " + art.Path);
        EXPECT_TRUE(art.Path.starts_with("Images/"));
        const auto size = Vellamore::Tests::ReadPictureSize(PictureFile(art.Path));
        // Must be an ASSERT, since size is dereferenced below. It ends the whole test, so entries
        // with later IDs go unchecked until the picture is there.
        ASSERT_TRUE(size.has_value()) << "missing or unreadable picture";
        EXPECT_EQ(size->Width, art.Width);
        EXPECT_EQ(size->Height, art.Height);
    }
}

TEST(ArtTable, PicturesOfEachRoleHaveTheirSizes) {
    struct Role {
        std::string Prefix;
        int Width;
        int Height;
    };
    const std::vector<Role> roles = {
        {"Book", 825, 582},      {"BookCover", 418, 582}, {"BookPage1", 400, 564}, {"BookPage2", 400, 564},
        {"TitlePage", 280, 429}, {"CreditArt", 280, 186}, {"Map1Left", 379, 500},  {"Map1Right", 381, 500},
        {"Theme_", 280, 429},    {"CameoArt_", 140, 215}, {"SpotArt_", 280, 182}};
    const auto table = LoadArtTable();
    for (const Role& role : roles) {
        // A trailing underscore marks a family of IDs, and any other role names exactly one entry.
        // Were "Book" taken as a prefix, it would also catch BookCover and expect a width of 825
        // where the table has 418.
        const bool prefix = role.Prefix.ends_with("_");
        std::size_t found = 0;
        for (const auto& [id, art] : table) {
            if (prefix ? !id.starts_with(role.Prefix) : id != role.Prefix) continue;
            ++found;
            EXPECT_EQ(art.Width, role.Width) << id;
            EXPECT_EQ(art.Height, role.Height) << id;
        }
        // Without this count a role that matches no entry would pass, as the inner loop would have
        // nothing to compare.
        EXPECT_GE(found, 1u) << role.Prefix;
    }
}

TEST(ArtTable, EntriesThePlayerPlacesHaveTheirMarginsAndFades) {
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"BookCover", "402,10,0,0", ""},
        {"CreditArt", "0,0,0,30", "False"},
        {"BookmarkTOC", "-6,50,0,0", ""},
        {"Map1Left", "2,20,0,0", "False"},
        {"Map1Right", "0,20,0,0", "False"}};
    const auto table = LoadArtTable();
    for (const auto& [id, margin, fade] : expected) {
        // Stops before table.at, which throws on an ID that isn't there.
        ASSERT_EQ(table.count(id), 1u) << id;
        EXPECT_EQ(table.at(id).Margin, margin) << id;
        EXPECT_EQ(table.at(id).Fade, fade) << id;
    }
    // The bitmap test skips .xaml paths, so the existence of this drawing is checked here.
    EXPECT_EQ(table.at("BookmarkTOC").Path, "Images/bookmarktoc.xaml");
    EXPECT_TRUE(std::filesystem::exists(PictureFile("Images/bookmarktoc.xaml")));
}

// A picture set on a book page is cut at the page's edge: the map halves lie whole inside their pages
// (the left half's right edge meets the spine), so no letter of the map's title falls under the cut.
TEST(ArtTable, TheMapHalvesLieWholeInsideTheirPages) {
    static const pugi::xml_document settings = LoadGameFile("Settings.xml");
    // A key that isn't found yields 0, because pugixml passes an empty node on through the chain.
    // That is why the width is asserted positive before it is used.
    const auto setting = [](const char* key) {
        return settings.select_node(("//Setting[@Key='" + std::string(key) + "']").c_str())
            .node()
            .attribute("Value")
            .as_int();
    };
    const int pageWidth = setting("BookPageWidth"), pageHeight = setting("BookPageHeight");
    ASSERT_GT(pageWidth, 0);
    const auto table = LoadArtTable();
    for (const char* id : {"Map1Left", "Map1Right"}) {
        ASSERT_EQ(table.count(id), 1u) << id;
        const ArtEntry& art = table.at(id);
        int left = 0, top = 0;
        // Only the first two of the margin's four numbers are read: "2,20,0,0" gives left 2 and
        // top 20.
        ASSERT_EQ(std::sscanf(art.Margin.c_str(), "%d,%d", &left, &top), 2) << id;
        // With the values the other tests expect, the left half ends at 2 + 379 = 381 and the
        // right half at 0 + 381 = 381, both equal to the page width of 381. Downwards, 20 + 500 =
        // 520 stays within 538.
        EXPECT_LE(left + art.Width, pageWidth) << id << " reaches past its page's edge";
        EXPECT_LE(top + art.Height, pageHeight) << id;
        // The left half fills its page up to the spine, where the right half goes on.
        if (std::string_view(id) == "Map1Left") {
            EXPECT_EQ(left + art.Width, pageWidth) << id;
        }
    }
}

TEST(ArtTable, TheBookmarkDrawingIsAUserControlWithItsThreeParts) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(PictureFile("Images/bookmarktoc.xaml").c_str()));
    EXPECT_STREQ(doc.document_element().name(), "UserControl");
    // pugixml compares the prefixed name as plain text, so x:Name is found without declaring a
    // namespace for the query.
    for (const char* name : {"BookmarkPath", "BookmarkRect", "BookmarkText"})
        EXPECT_TRUE(doc.select_node((std::string("//*[@x:Name='") + name + "']").c_str())) << name;
    EXPECT_STREQ(doc.select_node("//TextBlock").node().attribute("Text").value(), "Table of Contents");
}

TEST(ArtTable, SpotArtAndLinkEntriesMatchTheStoryText) {
    const std::string story = Vellamore::Tests::StorySourceText();
    std::size_t spots = 0;
    std::size_t links = 0;
    for (const auto& [id, art] : LoadArtTable()) {
        const std::string match = art.Node.attribute("TextMatch").value();
        if (match.empty()) continue;
        SCOPED_TRACE(id);
        // The story text has its white space runs folded to one space, so a TextMatch with a line
        // break or a double space in it would not be found.
        EXPECT_NE(story.find(match), std::string::npos) << "the story never prints \"" << match << "\"";
        // An entry with text to match but no path is a link, and must bring its own address and
        // caption.
        if (art.Path.empty()) {
            ++links;
            EXPECT_TRUE(std::string(art.Node.attribute("LinkUrl").value()).starts_with("https://"));
            EXPECT_STRNE(art.Node.attribute("LinkText").value(), "");
        } else {
            ++spots;
        }
    }
    EXPECT_GE(spots, 1u);
    EXPECT_GE(links, 1u);
}

// The identifiers the story writes: theme pictures and the speakers of its topic lists.
TEST(ArtTable, EveryThemeAndEverySpeakerButTheFerrymanHasItsPicture) {
    const std::string story = Vellamore::Tests::StorySourceText();
    const auto table = LoadArtTable();
    std::set<std::string> themes;
    // The regex is a named object because the iterator keeps a pointer to it, as it keeps
    // iterators into story. Both have to outlive the loop.
    const std::regex theme("\"(Theme_[A-Za-z]+)\"");
    for (std::sregex_iterator it(story.begin(), story.end(), theme), end; it != end; ++it)
        themes.insert((*it)[1]);
    // Guards against a pattern that no longer fits the story's syntax: an empty set would let the
    // loop below pass.
    EXPECT_GE(themes.size(), 3u);
    for (const std::string& id : themes)
        EXPECT_EQ(table.count(id), 1u) << id;

    std::set<std::string> speakers;
    const std::regex character("character \"([^\"]+)\"");
    for (std::sregex_iterator it(story.begin(), story.end(), character), end; it != end; ++it)
        speakers.insert((*it)[1]);
    EXPECT_GE(speakers.size(), 3u);
    for (std::string name : speakers) {
        // Spaces are dropped to form the ID, so a speaker "Old Woman" would need
        // CameoArt_OldWoman.
        const std::string id = "CameoArt_" + std::regex_replace(name, std::regex(" "), "");
        // One speaker is meant to be shown without a portrait.
        EXPECT_EQ(table.count(id), name == "Ferryman" ? 0u : 1u) << id;
    }
}

} // namespace
