/*
 * Checks the XML data files of the game for the content the player relies on, and for agreement
 * with each other and with the story source. Each test parses its files afresh through
 * LoadGameFile, which throws on a file that doesn't parse and so fails that test alone. The
 * glossary tests share LoadGlossary, which copies the words and definitions out of the document.
 * Some tests pin exact values and their order, while others set lower bounds that leave room for
 * the content to grow.
 */
#include "GameFiles.h"

#include "Helpers/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using Morvanel::UI::Helpers::Text;
using Vellamore::Tests::LoadGameFile;

namespace {

TEST(GameDataFiles, EveryFileParsesWithItsRoot) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Settings.xml", "Settings"},       {"Arts.xml", "Arts"},   {"Fonts.xml", "Fonts"},
        {"WordDefinition.xml", "WordDefs"}, {"Manual.xml", "help"}, {"Map.xml", "Map"}};
    for (const auto& [file, root] : files) {
        SCOPED_TRACE(file);
        const pugi::xml_document doc = LoadGameFile(file);
        EXPECT_STREQ(doc.document_element().name(), root.c_str());
    }
}

// The pairs are compared as a sequence, so an added, missing, repeated or reordered setting fails
// just as a changed value does. The package test counts the same 33 settings, so a new one has to
// be entered in both places.
TEST(GameDataFiles, SettingsHoldExactlyTheGameValues) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"BackgroundColor", "#FFFFFFFF"},
        {"BookWidth", "825"},
        {"BookPageWidth", "381"},
        {"BookPageHeight", "538"},
        {"BookPageOffsetLeft", "31"},
        {"BookPageOffsetTop", "33"},
        {"BookPageInnerContentWidth", "350"},
        {"AdditionalWidthForTextLines", "25"},
        {"BookPageInnerContentHeight", "470"},
        {"BookPageInnerContentOffsetLeft", "20"},
        {"BookPageInnerContentOffsetTop", "0"},
        {"VersionText", "Version: 1.08.20260312"},
        {"LogEnabled", "False"},
        {"StoryID", "1"},
        {"UseIndents", "True"},
        {"UseNewLineAfterParagraph", "False"},
        {"ScrollSpeed", "100"},
        {"AutoOpenBookCover", "False"},
        {"PageGripSize", "40"},
        {"TOCs", "Map|Hints|Transcript|Settings|Quit"},
        {"ResizingEnabled", "True"},
        {"PrologueNewLines", "0"},
        {"PagingMechanism", "StaticPageCreateBackPages"},
        {"WaitMessages", "Please wait.|Please wait..|Please wait..."},
        {"CenterHeadline", "True"},
        {"UseRealPageNumbers", "True"},
        {"SaveGameDirectory", "VellamoreSaveFiles"},
        {"TextBetweenPrologueAndStory", "Chapter 1"},
        {"QuitUrl", ""},
        {"Profile", "False"},
        {"HeadlineOffset", "35"},
        // The speakers of the topic captions, first and second protagonist.
        {"FirstProtagonistName", "Maren"},
        {"SecondProtagonistName", "Elias"},
    };
    const pugi::xml_document doc = LoadGameFile("Settings.xml");
    std::vector<std::pair<std::string, std::string>> actual;
    for (const pugi::xpath_node& node : doc.select_nodes("//Setting")) {
        const pugi::xml_node setting = node.node();
        // Tests that the attributes exist, not that they hold text: QuitUrl has an empty value on
        // purpose in the list, and value() would return the same empty string for a missing
        // attribute.
        ASSERT_TRUE(setting.attribute("Key") && setting.attribute("Value"))
            << "a Setting without Key or Value";
        actual.emplace_back(setting.attribute("Key").value(), setting.attribute("Value").value());
    }
    EXPECT_EQ(actual, expected);
}

TEST(GameDataFiles, FontsOfferTheNineSystemFamiliesInOrder) {
    const std::vector<std::string> expected = {"Arial",           "Arial Black",       "Courier New",
                                               "Georgia",         "Palatino Linotype", "Tahoma",
                                               "Times New Roman", "Trebuchet MS",      "Verdana"};
    const pugi::xml_document doc = LoadGameFile("Fonts.xml");
    std::vector<std::string> families;
    // Only direct children of the root are visited, in file order, which is the order compared at
    // the end.
    for (const pugi::xml_node font : doc.document_element().children("Font")) {
        families.emplace_back(font.attribute("FontFamily").value());
        EXPECT_STREQ(font.attribute("Title").value(), font.attribute("FontFamily").value());
        EXPECT_STREQ(font.attribute("Source").value(), "");
        EXPECT_STREQ(font.attribute("IsWinOnly").value(), "False");
    }
    EXPECT_EQ(families, expected);
}

// One definition with all the words that lead to it.
struct GlossaryEntry {
    std::vector<std::string> Words;
    std::string Description;
};

// The strings are copied, so the entries stay valid after the document is destroyed on return.
std::vector<GlossaryEntry> LoadGlossary() {
    const pugi::xml_document doc = LoadGameFile("WordDefinition.xml");
    std::vector<GlossaryEntry> entries;
    for (const pugi::xpath_node& node : doc.select_nodes("//WordDef")) {
        GlossaryEntry entry;
        // The leading dot keeps the search below this WordDef. A plain "//Word" would start at the
        // document root and give each entry the words of the whole glossary.
        for (const pugi::xpath_node& word : node.node().select_nodes(".//Word"))
            entry.Words.emplace_back(word.node().text().get());
        entry.Description = node.node().child("Description").text().get();
        entries.push_back(entry);
    }
    return entries;
}

TEST(GameDataFiles, GlossaryHasPhrasesNestedWordsAndOneLongDefinition) {
    const std::vector<GlossaryEntry> entries = LoadGlossary();
    ASSERT_GE(entries.size(), 20u);
    std::set<std::string> words;
    std::size_t phrases = 0;
    std::size_t longest = 0;
    for (const GlossaryEntry& entry : entries) {
        EXPECT_FALSE(entry.Words.empty());
        EXPECT_FALSE(entry.Description.empty());
        longest = std::max(longest, entry.Description.size());
        for (const std::string& word : entry.Words) {
            // The set spans all entries and holds lower-cased words, so "Lamp" in one definition
            // and "lamp" in another count as a repetition. Tagging ignores case and could not tell
            // them apart.
            EXPECT_TRUE(words.insert(Text::ToLowerAscii(word)).second) << "repeated glossary word " << word;
            phrases += word.find(' ') != std::string::npos ? 1 : 0;
        }
    }
    EXPECT_GE(phrases, 3u);
    EXPECT_GT(longest, 400u) << "one definition should need a tall bubble";
    // A phrase that holds a shorter entry, tagged whole and then again inside.
    const bool nested = std::any_of(words.begin(), words.end(), [&](const std::string& phrase) {
        // Looks for a phrase with another entry inside it as a whole word: "brass lamp" would
        // qualify beside an entry "lamp", but not beside "amp", because of the word boundaries.
        // Excluding the phrase itself matters, since it would always match.
        return phrase.find(' ') != std::string::npos &&
               std::any_of(words.begin(), words.end(), [&](const std::string& word) {
                   return word != phrase && std::regex_search(phrase, std::regex("\\b" + word + "\\b"));
               });
    });
    EXPECT_TRUE(nested);
}

// Tagging wraps glossary words wherever they stand, tags included: no glossary word may be a name or a
// value the markup carries in the main text and the prologue.
TEST(GameDataFiles, NoGlossaryWordIsANameOrValueOfTheMarkup) {
    // Kept in lower case, as the lookup below lower-cases each glossary word. An entry is looked
    // up whole, which is why "courier new" is listed beside "courier" and "new".
    std::set<std::string> markup = {
        "bold",      "italic",       "span",          "image",      "art",          "paragraph",
        "textblock", "header",       "prompt",        "worddef",    "pagebreak",    "fullpagebreak",
        "linebreak", "prologuemode", "storymode",     "columnflip", "columnscroll", "addimagepage",
        "topiclist", "topic",        "characterlist", "character",  "id",           "fontfamily",
        "courier",   "new",          "courier new",   "lt",         "gt",           "amp"};
    const pugi::xml_document arts = LoadGameFile("Arts.xml");
    // Art identifiers are values in the markup too, so BookCover bars a glossary word "bookcover".
    // A new picture can therefore make this test fail without any change to the glossary.
    for (const pugi::xml_node art : arts.document_element().children("Art"))
        markup.insert(Text::ToLowerAscii(art.attribute("ID").value()));
    for (const GlossaryEntry& entry : LoadGlossary())
        for (const std::string& word : entry.Words)
            EXPECT_EQ(markup.count(Text::ToLowerAscii(word)), 0u) << word;
}

TEST(GameDataFiles, ManualHasMenusNestedMenuAndTheFourInlineCommands) {
    const pugi::xml_document doc = LoadGameFile("Manual.xml");
    const pugi::xml_node root = doc.select_node("//menu").node();
    // select_node gives an empty node when nothing matches, and the checks on its title and items
    // would then say little about the cause.
    ASSERT_TRUE(root);
    EXPECT_STRNE(root.attribute("title").value(), "");
    // Counts only the items directly under the first menu. Those of a nested menu don't help to
    // reach three.
    EXPECT_GE(std::distance(root.children("item").begin(), root.children("item").end()), 3);
    EXPECT_TRUE(doc.select_node("//item/menu/item"));
    std::string paragraphs;
    for (const pugi::xpath_node& item : doc.select_nodes("//item"))
        EXPECT_STRNE(item.node().attribute("title").value(), "");
    // The paragraphs are gathered into one string because a command may stand in any of them. Each
    // has to occur at least once in the manual as a whole.
    for (const pugi::xpath_node& paragraph : doc.select_nodes("//paragraph"))
        paragraphs += paragraph.node().text().get();
    for (const char* command : {"[italic type]", "[roman type]", "[indent]", "[linebreak]"})
        EXPECT_NE(paragraphs.find(command), std::string::npos) << command;
}

// The Map channel names the room by its map location.
TEST(GameDataFiles, MapHoldsEveryRoomOfTheStory) {
    const pugi::xml_document doc = LoadGameFile("Map.xml");
    std::set<std::string> locations;
    for (const pugi::xml_node location : doc.document_element().children("Location"))
        locations.insert(location.attribute("ID").value());
    const std::string story = Vellamore::Tests::StorySourceText();
    std::set<std::string> keys;
    // Takes lower-case letters and digits only. A key written otherwise in the story is not
    // collected, and its location then shows up as a difference.
    const std::regex mapKey("map_key \"([a-z0-9]+)\"");
    for (std::sregex_iterator it(story.begin(), story.end(), mapKey), end; it != end; ++it)
        keys.insert((*it)[1]);
    // Equality works both ways: a room key without a location fails, and so does a location that
    // no room names.
    EXPECT_EQ(keys, locations);
}

TEST(GameDataFiles, MapConnectsOnlyItsOwnLocations) {
    const pugi::xml_document doc = LoadGameFile("Map.xml");
    std::set<std::string> locations;
    // insert returns false for an ID already present, so this catches two locations under one
    // name, which a connection could not tell apart.
    for (const pugi::xml_node location : doc.document_element().children("Location"))
        EXPECT_TRUE(locations.insert(location.attribute("ID").value()).second);
    EXPECT_FALSE(locations.empty());
    for (const pugi::xml_node connection : doc.document_element().children("Connection")) {
        // A missing From or To reads as an empty string and fails here like an unknown location.
        EXPECT_EQ(locations.count(connection.attribute("From").value()), 1u);
        EXPECT_EQ(locations.count(connection.attribute("To").value()), 1u);
    }
}

} // namespace
