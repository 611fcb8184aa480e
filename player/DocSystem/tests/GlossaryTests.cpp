/*
 * Checks that a glossary read from XML wraps its words in text with WordDef tags naming the entry
 * they belong to. Tables of short texts pin down single rules, and a slow tagger that searches
 * word by word serves as the measure for thousands of generated texts. Two sample glossaries are
 * each loaded once and shared, and they are const, so tests cannot disturb one another through
 * them. The last test covers the static WordDef functions, whose state outlives a test and has to
 * be reset.
 */
#include "DocSystem/Glossary.h"
#include "DocSystem/WordDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Morvanel::UI::DocSystem;

namespace {

// IDs count the entries from 0 in the order they stand, whatever they are nested in: lamp is 0,
// bold 1, sea 2, brass lamp 3, caf 4, keeper and new 5, lighthouse keeper 6. An entry put in the
// middle would shift the IDs after it and break the expected texts below. The odd word "caf" is
// there for the text "a café", where it would be tagged if é were not taken for a letter.
constexpr std::string_view Fixture = R"(<?xml version="1.0" encoding="utf-8"?>
<WordDefs>
  <WordDef><Words><Word>lamp</Word><Word> Lantern </Word></Words><Description>A light.</Description></WordDef>
  <WordDef><Words><Word>bold</Word></Words><Description>Brave.</Description></WordDef>
  <Group>
    <WordDef><Words><Word>sea</Word></Words><Description>Salt <i>water</i>.</Description></WordDef>
  </Group>
  <WordDef><Words><More><Word>Brass Lamp</Word></More></Words><Description>Old.</Description></WordDef>
  <WordDef><Words><Word>caf</Word></Words><Description>Short.</Description></WordDef>
  <WordDef><Words><Word>keeper</Word><Word>new</Word></Words><Description>Keeps.</Description></WordDef>
  <WordDef><Words><Word>lighthouse keeper</Word></Words><Description>Keeps the light.</Description></WordDef>
</WordDefs>)";

// An error from Load passes on to the caller.
Glossary LoadedFrom(std::string_view xml) {
    Glossary glossary;
    glossary.Load(xml);
    return glossary;
}

// Loaded on the first call and kept for the rest of the run, so the XML is read once for all
// tests.
const Glossary& Loaded() {
    static const Glossary glossary = LoadedFrom(Fixture);
    return glossary;
}

// Words that overlap one another, one that overlaps itself, and letters other cases reach.
constexpr std::string_view Overlapping = R"(<WordDefs>
  <WordDef><Words><Word>lamp</Word><Word>lamp new</Word></Words><Description>a</Description></WordDef>
  <WordDef><Words><Word>new lighthouse</Word><Word>new</Word></Words><Description>b</Description></WordDef>
  <WordDef><Words><Word>lighthouse keeper</Word><Word>keeper</Word></Words><Description>c</Description></WordDef>
  <WordDef><Words><Word>a a</Word><Word>kiss</Word><Word>Café</Word><Word>sea</Word></Words><Description>d</Description></WordDef>
</WordDefs>)";

// IDs here are 0 for lamp, 1 for new lighthouse, 2 for lighthouse keeper and 3 for the mixed last
// entry. The shorter words share the ID of the phrase they are listed with.
const Glossary& LoadedOverlapping() {
    static const Glossary glossary = LoadedFrom(Overlapping);
    return glossary;
}

// One line of a table: the text to tag and the exact result expected. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores and must be unique within its
// table.
struct Case {
    const char* name;
    const char* text;
    const char* tagged;
    // A function and not a glossary, so building the tables loads nothing. The glossary is loaded
    // when a test first calls it.
    const Glossary& (*glossary)() = Loaded;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Tagging : public testing::TestWithParam<Case> {};

TEST_P(Tagging, WrapsGlossaryWords) {
    EXPECT_EQ(GetParam().glossary().ParseTextForWordDefs(GetParam().text), GetParam().tagged);
}

// A word is tagged only when it stands whole. One punctuation mark after it and the quotes around
// it go inside the tag, so a quoted "sea." is wrapped from quote to quote. An apostrophe or a
// hyphen after the word prevents the match. The text keeps its own upper and lower case, and only
// the comparison ignores it.
INSTANTIATE_TEST_SUITE_P(
    Texts, Tagging,
    testing::Values(
        Case{"whole_word", "the lamp glows", R"(the <WordDef ID="0">lamp</WordDef> glows)"},
        Case{"other_case_keeps_its_case", "The LAMP", R"(The <WordDef ID="0">LAMP</WordDef>)"},
        Case{"every_occurrence", "lamp, lamp",
             R"(<WordDef ID="0">lamp,</WordDef> <WordDef ID="0">lamp</WordDef>)"},
        Case{"second_word_of_entry", "a lantern", R"(a <WordDef ID="0">lantern</WordDef>)"},
        Case{"not_inside_longer_words", "lamps clamp seashore", "lamps clamp seashore"},
        Case{"full_stop_belongs_to_match", "the sea.", R"(the <WordDef ID="2">sea.</WordDef>)"},
        Case{
            "each_punctuation_mark", "sea, sea: sea; sea? sea!",
            R"(<WordDef ID="2">sea,</WordDef> <WordDef ID="2">sea:</WordDef> <WordDef ID="2">sea;</WordDef> )"
            R"(<WordDef ID="2">sea?</WordDef> <WordDef ID="2">sea!</WordDef>)"},
        Case{"both_quotes", R"(say "sea" twice)", R"(say <WordDef ID="2">"sea"</WordDef> twice)"},
        Case{"quotes_around_punctuation", R"("sea.")", R"(<WordDef ID="2">"sea."</WordDef>)"},
        Case{"closing_quote_alone", R"(sea" he said)", R"(<WordDef ID="2">sea"</WordDef> he said)"},
        Case{"not_before_apostrophe", "the sea's edge", "the sea's edge"},
        Case{"not_before_hyphen", "a sea-bird", "a sea-bird"},
        Case{"tag_names_untouched", "<bold>bold</bold>", R"(<bold><WordDef ID="1">bold</WordDef></bold>)"},
        Case{"not_after_lt", "<sea", "<sea"},
        // A phrase is taken whole; the shorter word inside it is not tagged again.
        Case{"phrase_whole_without_inner_word", "a brass lamp", R"(a <WordDef ID="3">brass lamp</WordDef>)"},
        Case{"inner_word_alone_elsewhere", "the lighthouse keeper, a keeper",
             R"(the <WordDef ID="6">lighthouse keeper,</WordDef> a <WordDef ID="5">keeper</WordDef>)"},
        // Only text nodes are tagged: a word in an attribute leaves the element whole.
        Case{
            "not_in_attributes", R"(<Span FontFamily="Courier New">new lamp</Span>)",
            R"(<Span FontFamily="Courier New"><WordDef ID="5">new</WordDef> <WordDef ID="0">lamp</WordDef></Span>)"},
        Case{"not_in_art_tags", R"(<Art ID="lamp" /><Paragraph>lamp)",
             R"(<Art ID="lamp" /><Paragraph><WordDef ID="0">lamp</WordDef>)"},
        Case{"text_already_tagged_stays", R"(<WordDef ID="9">the lamp</WordDef> sea)",
             R"(<WordDef ID="9">the lamp</WordDef> <WordDef ID="2">sea</WordDef>)"},
        Case{"lt_without_gt_is_text", "a<sea lamp", R"(a<sea <WordDef ID="0">lamp</WordDef>)"},
        Case{"unicode_word_boundary", "a café", "a café"},
        Case{"invalid_utf8_left_alone", "sea \xff sea",
             "<WordDef ID=\"2\">sea</WordDef> \xff <WordDef ID=\"2\">sea</WordDef>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Longer words first wherever they stand.
INSTANTIATE_TEST_SUITE_P(
    Overlapping, Tagging,
    testing::Values(
        // The longer word to the right wins over the shorter one that starts first.
        Case{"longer_right_of_shorter", "the new lighthouse keeper",
             R"(the <WordDef ID="1">new</WordDef> <WordDef ID="2">lighthouse keeper</WordDef>)",
             LoadedOverlapping},
        Case{"longer_left_of_shorter", "a new lighthouse keepers",
             R"(a <WordDef ID="1">new lighthouse</WordDef> keepers)", LoadedOverlapping},
        Case{"chain_of_overlaps", "lamp new lighthouse keeper",
             R"(<WordDef ID="0">lamp new</WordDef> <WordDef ID="2">lighthouse keeper</WordDef>)",
             LoadedOverlapping},
        // A phrase broken over lines is not the phrase; its words alone still are.
        Case{"phrase_broken_over_lines", "the lighthouse\nkeeper, new\nlighthouse",
             "the lighthouse\n<WordDef ID=\"2\">keeper,</WordDef> <WordDef "
             "ID=\"1\">new</WordDef>\nlighthouse",
             LoadedOverlapping},
        Case{"phrase_with_two_spaces", "lamp  new",
             R"(<WordDef ID="0">lamp</WordDef>  <WordDef ID="1">new</WordDef>)", LoadedOverlapping},
        Case{"self_overlapping_phrase", "a a a", R"(<WordDef ID="3">a a</WordDef> a)", LoadedOverlapping},
        Case{"quoted_overlap", R"("new lighthouse keeper")",
             R"(<WordDef ID="1">"new</WordDef> <WordDef ID="2">lighthouse keeper"</WordDef>)",
             LoadedOverlapping},
        Case{"kelvin_sign_and_long_s", "\xE2\x84\xAAi\xC5\xBFs",
             "<WordDef ID=\"3\">\xE2\x84\xAAi\xC5\xBFs</WordDef>", LoadedOverlapping},
        Case{"letters_beyond_ascii_in_other_case", "CAFÉ café",
             R"(<WordDef ID="3">CAFÉ</WordDef> <WordDef ID="3">café</WordDef>)", LoadedOverlapping},
        Case{"inside_a_reference", "&lamp; lamp", R"(&lamp; <WordDef ID="0">lamp</WordDef>)",
             LoadedOverlapping}),
    [](const auto& info) { return std::string(info.param.name); });

// The tagging as one search per word over the whole text, longest word first, would tag it.
std::string TaggedWordByWord(const Glossary& glossary, std::string_view text) {
    // Character references are never tagged into.
    static const RegexPattern references("&[A-Za-z0-9#]{1,10};", RegexPattern::Case::Sensitive);
    // Byte ranges that may not be tagged any more, with the end not included. The character
    // references go in first, so they win over every word.
    std::vector<std::pair<std::size_t, std::size_t>> taken;
    for (const auto& r : references.Matches(text))
        taken.emplace_back(r.Offset, r.Offset + r.Length);
    // Keyed by offset because the words are found in order of length, while the result has to be
    // put together in order of position.
    std::map<std::size_t, std::pair<std::size_t, std::string>> tagged;
    for (const auto& word : glossary.WordDefs())
        for (const auto& m : word.Pattern.Matches(text)) {
            // A match may include quotes and punctuation, so its end can lie beyond the word
            // itself.
            const std::size_t end = m.Offset + m.Length;
            // Two ranges overlap when each starts before the other ends; ranges that only touch do
            // not. In "new lighthouse keeper" the phrase "lighthouse keeper" is longest and takes
            // 4 to 21. "new lighthouse" at 0 to 14 is then refused, since 4 is less than 14 and 0
            // less than 21, while "new" at 0 to 3 is free.
            if (std::any_of(taken.begin(), taken.end(),
                            [&](auto t) { return m.Offset < t.second && t.first < end; }))
                continue;
            taken.emplace_back(m.Offset, end);
            tagged[m.Offset] = {m.Length, word.ID};
        }
    std::string result;
    std::size_t done = 0;
    for (const auto& [offset, t] : tagged) {
        // Copies the untagged stretch between the last tag and this one. The stretch is empty when
        // the two touch.
        result.append(text.substr(done, offset - done));
        result +=
            "<WordDef ID=\"" + t.second + "\">" + std::string(text.substr(offset, t.first)) + "</WordDef>";
        done = offset + t.first;
    }
    // The rest after the last tag, or the whole text when nothing was tagged.
    return result.append(text.substr(done));
}

TEST(Glossary, TaggingAgreesWithASearchPerWordOnManyTexts) {
    // Words and phrase parts in several cases, letters beyond ASCII, marks that allow or prevent a
    // match, a whole reference and pieces of one, and a byte that is not valid UTF-8. Joined at
    // random, they give overlaps and broken words that no table lists.
    const char* pieces[] = {
        "lamp", "LAMP", "Lamp",         "new",      "NEW",   "lighthouse", "keeper", "kiss", "a", "sea",
        "café", "CAFÉ", "\xE2\x84\xAA", "\xC5\xBF", " ",     " ",          " ",      "\n",   ",", ".",
        "!",    "\"",   "'s",           "-",        "&amp;", "&",          ";",      "x",    "é", "\xff"};
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::uint32_t seed = 7;
    const auto next = [&seed](std::uint32_t n) {
        // Unsigned arithmetic wraps around by definition, which this step relies on. The result
        // comes from the upper 16 bits, as the low bits of such a generator repeat after a short
        // period. The argument must not be 0.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // A "<" or a ">" alone is text; both could make a tag, which is another test's matter.
        const char* bracket = next(2) ? "<" : ">";
        // Joins 1 to 30 pieces; about one in twenty is the bracket chosen for this round.
        for (std::uint32_t k = 0, n = 1 + next(30); k < n; ++k)
            text += next(20) == 0 ? bracket : pieces[next(std::size(pieces))];
        // Stops at the first text on which the two taggers differ and prints it.
        ASSERT_EQ(LoadedOverlapping().ParseTextForWordDefs(text), TaggedWordByWord(LoadedOverlapping(), text))
            << "text: " << text;
        ASSERT_EQ(Loaded().ParseTextForWordDefs(text), TaggedWordByWord(Loaded(), text)) << "text: " << text;
    }
}

// The order is what makes a phrase win over the words inside it. Words are kept as keys, trimmed
// and in lower case, so " Lantern " is stored as "lantern". Words of equal length may stand in any
// order.
TEST(Glossary, WordsAreKeysSortedLongestFirst) {
    const auto& words = Loaded().WordDefs();
    ASSERT_EQ(words.size(), 9u);
    EXPECT_EQ(words[0].Word, "lighthouse keeper");
    EXPECT_EQ(words[1].Word, "brass lamp");
    EXPECT_EQ(words[1].ID, "3");
    EXPECT_EQ(words[2].Word, "lantern");
    for (std::size_t i = 1; i < words.size(); ++i)
        EXPECT_GE(words[i - 1].Word.size(), words[i].Word.size());
}

TEST(Glossary, Descriptions) {
    EXPECT_EQ(Loaded().GetDescription("0"), "A light.");
    // Markup inside a description is dropped and its text kept.
    EXPECT_EQ(Loaded().GetDescription("2"), "Salt water.");
    // The last entry has ID 6, so 7 is unknown and reads as empty instead of failing.
    EXPECT_EQ(Loaded().GetDescription("7"), "");
    // Only the white space at the ends goes; the space between the words stays.
    EXPECT_EQ(Glossary::Key("  Old Man "), "old man");
}

// Load is not all or nothing. The second entry has a description only inside another element,
// which does not count, so loading stops there with an error. The words of the first entry stay
// usable, and the third entry is never reached.
TEST(Glossary, EntryWithoutDescriptionFailsThereKeepingEarlierWords) {
    Glossary glossary;
    EXPECT_THROW(glossary.Load(R"(<WordDefs>
        <WordDef><Words><Word>sea</Word><Word>high seas</Word></Words><Description>x</Description></WordDef>
        <WordDef><Words><Word>lamp</Word></Words><Other><Description>nested</Description></Other></WordDef>
        <WordDef><Words><Word>never</Word></Words><Description>y</Description></WordDef></WordDefs>)"),
                 GlossaryError);
    ASSERT_EQ(glossary.WordDefs().size(), 2u);
    // Longest first holds even after the failed load: "high seas" is listed second but comes out
    // in front.
    EXPECT_EQ(glossary.WordDefs()[0].Word, "high seas");
    EXPECT_EQ(glossary.ParseTextForWordDefs("lamp sea"), R"(lamp <WordDef ID="0">sea</WordDef>)");
}

// The root element is never closed. The glossary stays empty, and tagging with an empty glossary
// returns the text as it is.
TEST(Glossary, NotXmlFails) {
    Glossary glossary;
    EXPECT_THROW(glossary.Load("<WordDefs>"), GlossaryError);
    EXPECT_EQ(glossary.ParseTextForWordDefs("sea"), "sea");
}

// Trimming leaves nothing of this word, so it is passed over without an error. The text "a b"
// shows that the space is not tagged either.
TEST(Glossary, EmptyWordIsSkipped) {
    Glossary glossary;
    glossary.Load(
        "<WordDefs><WordDef><Words><Word> </Word></Words><Description>x</Description></WordDef></WordDefs>");
    EXPECT_TRUE(glossary.WordDefs().empty());
    EXPECT_EQ(glossary.ParseTextForWordDefs("a b"), "a b");
}

// The reader, the log and the loaded glossary are static, so the test resets them at the start and
// again at the end.
TEST(WordDef, LoadsOnceAndGoesOnWithoutAGlossary) {
    WordDef::Reset();
    int reads = 0;
    WordDef::SetReader([&reads] {
        ++reads;
        pugi::xml_document document;
        document.load_buffer(Fixture.data(), Fixture.size());
        return document;
    });
    EXPECT_EQ(WordDef::ParseTextForWordDefs("sea"), R"(<WordDef ID="2">sea</WordDef>)");
    EXPECT_EQ(WordDef::ParseTextForWordDefs("lamp"), R"(<WordDef ID="0">lamp</WordDef>)");
    EXPECT_EQ(WordDef::GetDescription("1"), "Brave.");
    // Three calls, one of them for a description, share a single read.
    EXPECT_EQ(reads, 1);

    // A failed load leaves an empty glossary for the rest of the run; tagging returns the text.
    WordDef::Reset();
    std::vector<std::string> lines;
    WordDef::SetLog([&lines](std::string_view line) { lines.emplace_back(line); });
    // The return type is written out because a body that only throws would be deduced as returning
    // void.
    WordDef::SetReader([&reads]() -> pugi::xml_document {
        ++reads;
        throw std::runtime_error("missing GameFiles/WordDefinition.xml");
    });
    EXPECT_EQ(WordDef::ParseTextForWordDefs("sea"), "sea");
    EXPECT_EQ(WordDef::ParseTextForWordDefs("sea"), "sea");
    // One read from the first half and one failed read. The second tagging call did not try again.
    EXPECT_EQ(reads, 2);
    ASSERT_NE(WordDef::Words(), nullptr);
    EXPECT_TRUE(WordDef::Words()->WordDefs().empty());
    // One line for two calls, since the failure is logged when loading and not on each use.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[VEA] WordDef.InitWordDefs FAILED: missing GameFiles/WordDefinition.xml"}));
    // The reader and the log refer to local variables of this test, so they must be taken out
    // before it ends.
    WordDef::Reset();
    WordDef::SetReader(nullptr);
    WordDef::SetLog(nullptr);
}

} // namespace
