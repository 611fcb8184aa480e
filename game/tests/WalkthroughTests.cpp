/*
 * Plays the story image through StoryDriver and checks, channel by channel, what the typed lines
 * and keys bring back. The script in Walk() leads from the opening to the win and is replayed by
 * two tests, one for the story's own markup and one for glossary tagging. Helper functions state
 * the markup rules the player depends on: whole paragraphs between "~" marks, headers without
 * inner tags, and tagging that only adds. Tests that play the story make their own driver, so no
 * game state passes between them; the step list and the glossary are built once and shared.
 */
#include "DocSystem/Glossary.h"
#include "GameFiles.h"
#include "StoryDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using Morvanel::VM::EngineRequest;
using Morvanel::VM::OutputChannel;
using Vellamore::Tests::ReadStoryImage;
using Vellamore::Tests::StoryDriver;
using Vellamore::Tests::Turn;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". The part must not be empty,
// since the search moves on by its length.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

std::set<std::string> ArtIdentifiers() {
    std::set<std::string> ids;
    const pugi::xml_document doc = Vellamore::Tests::LoadGameFile("Arts.xml");
    for (const pugi::xml_node art : doc.document_element().children("Art"))
        ids.insert(art.attribute("ID").value());
    return ids;
}

// A line request always comes with the prompt on its channel.
void ExpectPromptBeforeLines(const Turn& turn) {
    if (turn.Request == EngineRequest::LineWanted) {
        EXPECT_EQ(turn.Text(OutputChannel::Prompt), ">");
    } else {
        EXPECT_FALSE(turn.Has(OutputChannel::Prompt));
    }
}

// The player cuts the main text at every "~": each batch must hold whole paragraphs.
void ExpectBalancedBatches(const std::string& main) {
    // Text without a "~" is one piece, and one at the very end leaves an empty last piece, which
    // balances at 0 and 0. Only the numbers of opening and closing tags are compared, not their
    // order.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = main.find('~', start);
        const std::string piece =
            main.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_EQ(Count(piece, "<Paragraph>"), Count(piece, "</Paragraph>")) << piece;
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// The player turns a paragraph that opens in bold, up to the first bold end before a line break, into a
// header; in every batch of the main text that must be exactly a room name.
void ExpectHeadersAreRoomNames(const std::string& main) {
    // The shortest match can still run past a bold end that has no line break behind it.
    // "<Paragraph><Bold>Note</Bold> and <Bold>more</Bold><LineBreak/>" captures "Note</Bold> and
    // <Bold>more", and the "<" inside it fails the check. A plain room name contains no tag and
    // passes.
    const std::regex header("<Paragraph><Bold>(.*?)</Bold><LineBreak/>");
    std::size_t start = 0;
    // The last piece sets end to the text's size and start to one past it, which ends the loop.
    while (start <= main.size()) {
        std::size_t end = main.find('~', start);
        if (end == std::string::npos) end = main.size();
        // The regex iterator points into this string, so it needs a name and must outlive the
        // inner loop.
        const std::string piece = main.substr(start, end - start);
        for (std::sregex_iterator it(piece.begin(), piece.end(), header), last; it != last; ++it)
            EXPECT_EQ((*it)[1].str().find('<'), std::string::npos) << (*it)[0].str();
        start = end + 1;
    }
}

TEST(Walkthrough, TheOpeningWritesEveryChannelOfTheFirstPackage) {
    StoryDriver story(ReadStoryImage());
    const Turn opening = story.Start();
    // Stops the test here if the story is not at its command line, as the checks below describe a
    // finished opening.
    ASSERT_EQ(opening.Request, EngineRequest::LineWanted);
    ExpectPromptBeforeLines(opening);
    EXPECT_EQ(opening.Text(OutputChannel::Title), "Vellamore");
    const std::string credits = opening.Text(OutputChannel::Credits);
    EXPECT_TRUE(Contains(credits, "&#169; 2026")) << credits;
    EXPECT_TRUE(Contains(credits, "\n  by the Vellamore Players")) << credits;
    EXPECT_TRUE(Contains(credits, "\n   \"first illustrated edition\"")) << credits;
    const std::string prologue = opening.Text(OutputChannel::Prologue);
    EXPECT_TRUE(prologue.starts_with("<Paragraph>The island of Vellamore lies")) << prologue;
    EXPECT_EQ(Count(prologue, "<Paragraph>"), 3u);
    EXPECT_TRUE(prologue.ends_with("</Paragraph>")) << "the prologue closes its last paragraph itself";
    EXPECT_EQ(opening.Text(OutputChannel::Chapter), "Chapter 1: The Dark Lamp");
    EXPECT_EQ(opening.Text(OutputChannel::Location), "The Quay");
    EXPECT_EQ(opening.Text(OutputChannel::Theme), "Theme_Harbour");
    EXPECT_EQ(opening.Text(OutputChannel::Time), "Evening");
    EXPECT_EQ(opening.Text(OutputChannel::Score), "Score: 0  Moves: 0");
    EXPECT_EQ(opening.Text(OutputChannel::Map), "quay");
    EXPECT_EQ(opening.Text(OutputChannel::Sound), "foghorn");
    EXPECT_TRUE(opening.Text(OutputChannel::Main)
                    .starts_with("<Paragraph><Bold>The Quay</Bold><LineBreak/>Wet stones"));
    // The hints channel must be well-formed XML by itself. A failed load ends the test, because
    // the next checks read the tree.
    pugi::xml_document hints;
    ASSERT_TRUE(hints.load_string(opening.Text(OutputChannel::Hints).c_str()));
    EXPECT_STREQ(hints.child("hints").attribute("title").value(), "Chapter 1: The Dark Lamp");
    EXPECT_EQ(hints.select_nodes("//topic").size(), 2u);
}

// A channel listed here must contain the given part; channels not listed are not compared. A step
// with an empty map still goes through the checks made on every turn and moves the story forward.
struct Step {
    std::string Command;
    std::map<OutputChannel, std::string> Expect; // a part of each channel's text this turn
};

// The story from the quay to the relit lamp, turn by turn.
const std::vector<Step>& Walk() {
    // Built on the first call and kept, so a reference can be returned. The steps depend on one
    // another: the key Ansel hands over is needed for the lighthouse door, and the prism has to go
    // into the cistern in 1896 before the bundle can be found there later. Removing or moving a
    // step can therefore make later ones fail.
    static const std::vector<Step> steps = {
        {"talk to ferryman",
         {{OutputChannel::Conversation,
           "<TopicList Character=\"Ferryman\"><Topic ID=\"ask ferryman about himself\">"}}},
        {"ask ferryman about lighthouse", {{OutputChannel::Main, "Ask the harbourmaster"}}},
        {"goodbye", {{OutputChannel::Conversation, "<TopicList/>"}}},
        {"x <lamp&oil>", {{OutputChannel::Main, "I don't know the word \"&lt;lamp&amp;oil&gt;\"."}}},
        {"north",
         {{OutputChannel::Main, "<Paragraph><Bold>The Harbour Office</Bold><LineBreak/>"},
          {OutputChannel::Map, "office"}}},
        {"x notice",
         {{OutputChannel::Main, "<Span FontFamily=\"Courier New\">NOTICE TO MARINERS<LineBreak/>"}}},
        // A capitalised article is printed into a buffer first, through the Filter output system.
        {"take charts", {{OutputChannel::Main, "<Paragraph>The charts are hardly portable.</Paragraph>"}}},
        {"talk to ansel", {{OutputChannel::Conversation, "<TopicList Character=\"Ansel Brandt\">"}}},
        {"ask ansel about key",
         {{OutputChannel::Main, "You now have the iron key."}, {OutputChannel::Score, "Score: 2"}}},
        {"south", {{OutputChannel::Conversation, "<TopicList/>"}, {OutputChannel::Location, "The Quay"}}},
        {"east", {{OutputChannel::Theme, "Theme_Lighthouse"}}},
        {"x plate", {{OutputChannel::Main, "<Span FontFamily=\"Courier New\">VELLAMORE LIGHT"}}},
        {"unlock door with key",
         {{OutputChannel::Main, "<Italic>[The score has just gone up by one point.]</Italic>"}}},
        {"open door", {{OutputChannel::Main, "You open the lighthouse door."}}},
        {"east", {{OutputChannel::Location, "The Stair"}}},
        {"up", {{OutputChannel::Theme, "Theme_LampRoom"}}},
        {"read logbook",
         {{OutputChannel::Main, "<Bold>9th December 1896.</Bold> <Italic>The Harbour Board"},
          {OutputChannel::Chapter, "Chapter 2: Winter of 1896"},
          {OutputChannel::Theme, "Theme_Storm"},
          {OutputChannel::Hints, "<hints title=\"Chapter 2: Winter of 1896\">"},
          {OutputChannel::Location, "The Lamp Room, 1896"},
          {OutputChannel::Time, "1896"}}},
        {"talk to ida", {{OutputChannel::Conversation, "<TopicList Character=\"Ida Vell\">"}}},
        {"ask ida about prism", {{OutputChannel::Main, "The cistern."}}},
        {"take prism", {{OutputChannel::Main, "Taken."}}},
        {"down",
         {{OutputChannel::Location, "The Cellar, 1896"}, {OutputChannel::Conversation, "<TopicList/>"}}},
        {"put prism in cistern",
         {{OutputChannel::Chapter, "Chapter 3: The Lamp Relit"},
          {OutputChannel::Location, "The Lamp Room"},
          {OutputChannel::Main, "</Paragraph>~<Paragraph>The cellar fades."}}},
        {"down", {{OutputChannel::Location, "The Stair"}}},
        {"down", {{OutputChannel::Location, "The Cellar"}}},
        {"search cistern", {{OutputChannel::Main, "a bundle of oilcloth"}}},
        {"open bundle", {{OutputChannel::Main, "the great prism of Vellamore"}}},
        {"up", {}},
        {"up", {{OutputChannel::Location, "The Lamp Room"}}},
        {"put prism in cradle", {{OutputChannel::Score, "Score: 9"}}},
        {"light lamp",
         {{OutputChannel::Main, "In that game you scored 10 out of a possible 10"},
          {OutputChannel::Sound, "bell"},
          {OutputChannel::Death,
           "<paragraph><Bold>*** You have won ***</Bold></paragraph><paragraph>Would you like to "
           "RESTART, UNDO the last move or QUIT? Press R, U or Q.</paragraph>"}}},
    };
    return steps;
}

TEST(Walkthrough, PlaysFromTheQuayToTheRelitLampAndRestarts) {
    StoryDriver story(ReadStoryImage());
    const std::set<std::string> arts = ArtIdentifiers();
    ExpectPromptBeforeLines(story.Start());
    std::set<std::string> speakers;
    for (const Step& step : Walk()) {
        SCOPED_TRACE(step.Command);
        const Turn turn = story.Line(step.Command);
        ExpectPromptBeforeLines(turn);
        // A channel that is absent reads as empty text, so an expected part also fails when its
        // channel was not written this turn.
        for (const auto& [channel, part] : step.Expect)
            EXPECT_TRUE(Contains(turn.Text(channel), part)) << turn.Text(channel);
        ExpectBalancedBatches(turn.Text(OutputChannel::Main));
        ExpectHeadersAreRoomNames(turn.Text(OutputChannel::Main));
        // Every picture the story names has its entry in the art table.
        if (turn.Has(OutputChannel::Theme)) {
            EXPECT_EQ(arts.count(turn.Text(OutputChannel::Theme)), 1u) << turn.Text(OutputChannel::Theme);
        }
        // The match results point into this string, so it is held in a variable rather than passed
        // as a temporary.
        const std::string topics = turn.Text(OutputChannel::Conversation);
        std::smatch speaker;
        // The "<TopicList/>" that closes a conversation has no Character attribute and adds no
        // speaker.
        if (std::regex_search(topics, speaker, std::regex("Character=\"([^\"]*)\"")))
            speakers.insert(speaker[1]);
        if (turn.Has(OutputChannel::Hints)) {
            pugi::xml_document hints;
            EXPECT_TRUE(hints.load_string(turn.Text(OutputChannel::Hints).c_str()));
        }
    }
    EXPECT_EQ(speakers, (std::set<std::string>{"Ferryman", "Ansel Brandt", "Ida Vell"}));
    // The identifiers are a set, so each count is 0 or 1 and the sum is 2 only when both portraits
    // are there.
    EXPECT_EQ(arts.count("CameoArt_AnselBrandt") + arts.count("CameoArt_IdaVell"), 2u);
    EXPECT_EQ(arts.count("CameoArt_Ferryman"), 0u) << "one topic list is meant to have no portrait";

    // The last step leaves the story waiting for a key; Key would throw otherwise. A letter that
    // is not on offer changes nothing and the story asks again.
    const Turn wrongKey = story.Key('x');
    EXPECT_EQ(wrongKey.Request, EngineRequest::KeyWanted);
    const Turn restarted = story.Key('R');
    EXPECT_EQ(restarted.Request, EngineRequest::LineWanted);
    // A restart must write the opening's channels again, with the score back at 0 from the 10
    // points of the win.
    EXPECT_EQ(restarted.Text(OutputChannel::Title), "Vellamore");
    EXPECT_EQ(restarted.Text(OutputChannel::Chapter), "Chapter 1: The Dark Lamp");
    EXPECT_TRUE(
        restarted.Text(OutputChannel::Prologue).starts_with("<Paragraph>The island of Vellamore lies"));
    EXPECT_EQ(restarted.Text(OutputChannel::Score), "Score: 0  Moves: 0");
}

TEST(Walkthrough, TheLogbookIsLongerThanAPageAndCutIntoWholeBatches) {
    StoryDriver story(ReadStoryImage());
    story.Start();
    // The shortest way to the logbook: the key can be had by asking Ansel directly, without
    // opening a conversation first.
    for (const std::string command :
         {"north", "ask ansel about key", "south", "east", "unlock door with key", "open door", "east", "up"})
        story.Line(command);
    const std::string main = story.Line("read logbook").Text(OutputChannel::Main);
    EXPECT_GT(main.size(), 2000u);
    // Four marks cut the passage into at least five batches.
    EXPECT_GE(Count(main, "~"), 4u);
    ExpectBalancedBatches(main);
    // Only the room that ends the passage opens its paragraph in bold directly before a line break.
    EXPECT_EQ(Count(main, "</Bold><LineBreak/>"), 1u);
    EXPECT_TRUE(Contains(main, "~<Paragraph>The lamp room blurs."));
}

// The topic captions name the second protagonist in chapters whose text holds one of these.
TEST(Walkthrough, OnlyTheSecondChapterNamesTheSecondProtagonist) {
    const std::vector<std::pair<std::string, bool>> chapters = {{"Chapter 1: The Dark Lamp", false},
                                                                {"Chapter 2: Winter of 1896", true},
                                                                {"Chapter 3: The Lamp Relit", false}};
    for (const auto& [chapter, second] : chapters) {
        bool marked = false;
        // The parts are searched as plain substrings, not as chapter numbers. The second title
        // matches through the "6" in "1896", while the "1" and "3" of the other titles match
        // nothing in the list.
        for (const char* part : {"6", "7", "8", "9", "10", "11"})
            marked = marked || Contains(chapter, part);
        EXPECT_EQ(marked, second) << chapter;
        // Ties the list above to the story's source: a chapter renamed there fails here until both
        // agree.
        EXPECT_TRUE(Contains(Vellamore::Tests::StorySourceText(), "print \"" + chapter + "\"")) << chapter;
    }
}

// The player's glossary of the game's WordDefinition.xml.
const Morvanel::UI::DocSystem::Glossary& GameGlossary() {
    // The word file is loaded on the first call only; later calls get the same glossary.
    static const Morvanel::UI::DocSystem::Glossary glossary = [] {
        Morvanel::UI::DocSystem::Glossary g;
        g.Load(Vellamore::Tests::LoadGameFile("WordDefinition.xml"));
        return g;
    }();
    return glossary;
}

std::string TagGlossaryWords(const std::string& markup) {
    return GameGlossary().ParseTextForWordDefs(markup);
}

// Glossary tagging only adds WordDef tags around words: never inside a tag nor inside another WordDef
// tag, and every other tag stays.
void ExpectGlossaryTaggingKeepsTheMarkup(const std::string& markup) {
    const std::string tagged = TagGlossaryWords(markup);
    // Follows the angle brackets through the text. A tag placed inside another tag shows up as a
    // "<" before the open one has met its ">".
    bool inTag = false;
    for (const char c : tagged) {
        if (c == '<') {
            ASSERT_FALSE(inTag) << tagged;
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        }
    }
    // The pattern matches when a second WordDef opens before any other "<" has appeared. Two
    // tagged words side by side do not match, because the closing tag of the first comes between
    // them.
    EXPECT_FALSE(std::regex_search(tagged, std::regex("<WordDef [^<]*<WordDef ")))
        << "a WordDef tag inside another: " << tagged;
    // Taking out just the added tags must give back the input character for character, so a
    // changed, lost or moved piece of the original markup fails. Only numeric IDs are removed; a
    // tag of another form would stay and fail the comparison.
    const std::string untagged =
        std::regex_replace(tagged, std::regex("<WordDef ID=\"[0-9]+\">|</WordDef>"), std::string());
    EXPECT_EQ(untagged, markup);
}

TEST(Walkthrough, GlossaryTaggingLeavesEveryTagOfTheStoryTextWhole) {
    StoryDriver story(ReadStoryImage());
    const Turn opening = story.Start();
    ExpectGlossaryTaggingKeepsTheMarkup(opening.Text(OutputChannel::Prologue));
    // Shows that tagging really takes place. With a glossary that matched nothing, the other
    // checks would pass without proving anything.
    EXPECT_NE(TagGlossaryWords(opening.Text(OutputChannel::Prologue)).find("<WordDef"), std::string::npos);
    ExpectGlossaryTaggingKeepsTheMarkup(opening.Text(OutputChannel::Main));
    ExpectGlossaryTaggingKeepsTheMarkup(story.Line("credits").Text(OutputChannel::Main));
    // Replays the whole script, so tagging is tried on the main text of every chapter.
    for (const Step& step : Walk())
        ExpectGlossaryTaggingKeepsTheMarkup(story.Line(step.Command).Text(OutputChannel::Main));
}

// The spot-art and link entries of the art table stand before passages the story prints.
TEST(Walkthrough, EverySpotArtMatchIsPrintedInThePrologueOrTheMainText) {
    StoryDriver story(ReadStoryImage());
    std::string printed = story.Start().Text(OutputChannel::Prologue);
    // The link entries belong to text that only the credits command prints, so its output is added
    // to the prologue before searching.
    printed += story.Line("credits").Text(OutputChannel::Main);
    const pugi::xml_document doc = Vellamore::Tests::LoadGameFile("Arts.xml");
    std::size_t matches = 0;
    for (const pugi::xml_node art : doc.document_element().children("Art")) {
        const std::string match = art.attribute("TextMatch").value();
        // Entries without a TextMatch, such as those shown by name, have no passage to look for.
        if (match.empty()) continue;
        ++matches;
        EXPECT_TRUE(Contains(printed, match)) << match;
    }
    // Guards against a table in which no entry has a match text, where the loop above would check
    // nothing.
    EXPECT_GE(matches, 3u);
}

TEST(Walkthrough, SaveAndRestoreReturnToTheSavedRoom) {
    StoryDriver story(ReadStoryImage());
    story.Start();
    story.Line("north");
    EXPECT_TRUE(Contains(story.Line("save").Text(OutputChannel::Main), "Ok."));
    // Refers to the driver's own copy, which changes only when the story saves again; moving on
    // and restoring leave it alone.
    const std::vector<std::uint8_t>& saved = story.SavedGame();
    // An IFF file begins with "FORM", a four-byte length and a four-byte type, 12 bytes together,
    // so a larger size means that chunks follow. The check also keeps the four-byte read below
    // within the data.
    ASSERT_GT(saved.size(), 12u);
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 4), "FORM");
    // Walks on to a place with another theme, Theme_Lighthouse, so the values expected after the
    // restore cannot simply be left over from the current room.
    story.Line("south");
    story.Line("east");
    const Turn restored = story.Line("restore");
    EXPECT_TRUE(Contains(restored.Text(OutputChannel::Main), "Ok."));
    EXPECT_EQ(restored.Text(OutputChannel::Location), "The Harbour Office");
    EXPECT_EQ(restored.Text(OutputChannel::Theme), "Theme_Harbour");
    EXPECT_EQ(restored.Text(OutputChannel::Chapter), "Chapter 1: The Dark Lamp");
    EXPECT_TRUE(restored.Has(OutputChannel::Hints));
}

TEST(Walkthrough, UndoTakesBackTheLastMove) {
    StoryDriver story(ReadStoryImage());
    story.Start();
    story.Line("north");
    // Confirms that the move took place, so the return to the office below is the work of undo.
    EXPECT_EQ(story.Line("south").Text(OutputChannel::Location), "The Quay");
    // Undo prints the room name as a header again, with its notice directly after the line break,
    // and writes the location channel anew.
    const Turn undone = story.Line("undo");
    EXPECT_TRUE(Contains(undone.Text(OutputChannel::Main),
                         "<Paragraph><Bold>The Harbour Office</Bold><LineBreak/>"
                         "[Previous turn undone.]"));
    EXPECT_EQ(undone.Text(OutputChannel::Location), "The Harbour Office");
}

// Drowning off the quay asks for one key: undo, quit or restart.
TEST(Walkthrough, DeathAsksRestartUndoOrQuitWithOneKey) {
    struct Case {
        char Key;
        EngineRequest After;
        OutputChannel Channel;
        std::string Part;
    };
    const std::vector<Case> cases = {
        {'u', EngineRequest::LineWanted, OutputChannel::Main, "[Previous turn undone.]"},
        {'U', EngineRequest::LineWanted, OutputChannel::Location, "The Quay"},
        {'r', EngineRequest::LineWanted, OutputChannel::Title, "Vellamore"},
        {'q', EngineRequest::Ended, OutputChannel::Main, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.Key));
        // Each key gets a fresh story, since one of them ends the game and another restarts it.
        // The upper and lower case U check the same answer through different channels.
        StoryDriver story(ReadStoryImage());
        story.Start();
        const Turn death = story.Line("swim");
        EXPECT_EQ(death.Request, EngineRequest::KeyWanted);
        EXPECT_TRUE(Contains(death.Text(OutputChannel::Death), "<Bold>*** You have drowned ***</Bold>"));
        EXPECT_TRUE(Contains(death.Text(OutputChannel::Main), "You step off the edge of the quay."));
        const Turn after = story.Key(c.Key);
        EXPECT_EQ(after.Request, c.After);
        EXPECT_TRUE(Contains(after.Text(c.Channel), c.Part)) << after.Text(c.Channel);
    }
}

// A line longer than the story's input buffer is cut to the buffer, never written past it.
TEST(Walkthrough, ALineLongerThanTheBufferIsCut) {
    StoryDriver story(ReadStoryImage());
    story.Start();
    // The parser repeats the unknown word in its reply, so the length of the reply shows how much
    // of the 1000 letters was kept: under 400 characters means the word was cut.
    const Turn turn = story.Line(std::string(1000, 'w'));
    EXPECT_EQ(turn.Request, EngineRequest::LineWanted);
    const std::string main = turn.Text(OutputChannel::Main);
    EXPECT_TRUE(Contains(main, "I don't know the word \"www")) << main;
    EXPECT_LT(main.size(), 400u);
    // The next command is read normally, so the cut-off letters are not taken as further input.
    EXPECT_EQ(story.Line("look").Text(OutputChannel::Location), "The Quay");
}

TEST(Walkthrough, QuestionsTakeSingleKeys) {
    StoryDriver story(ReadStoryImage());
    story.Start();
    const Turn asked = story.Line("restart");
    EXPECT_EQ(asked.Request, EngineRequest::KeyWanted);
    EXPECT_TRUE(Contains(asked.Text(OutputChannel::Main), "Are you sure you want to restart? (Y/N)"));
    // After "No." the story is back at its command line; the next Line call would throw if it
    // still wanted a key.
    EXPECT_TRUE(Contains(story.Key('n').Text(OutputChannel::Main), "No."));
    EXPECT_EQ(story.Line("quit").Request, EngineRequest::KeyWanted);
    EXPECT_EQ(story.Key('y').Request, EngineRequest::Ended);
}

} // namespace
