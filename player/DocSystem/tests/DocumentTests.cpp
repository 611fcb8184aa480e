/*
 * Drives a Document through a fake command line and a page that is little more than a grid, then
 * checks what comes out of it. Typed lines enter through Enter on the fake and story text through
 * AddLumoXml. Results are read from the sections list, the recorded calls on the command line, the
 * global game state, and the notes_ and entered_ lists that the fixture's callbacks fill. The
 * fixture feeds a first story batch before a test body starts, so tests compare against that
 * starting point or clear the recorded calls first.
 */
#include "DocumentFixture.h"

#include "Current/StoryHandle.h"
#include "DocSystem/Document.h"
#include "toolkit/core/KeyCodes.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::DocSystem::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A game hook that handles "help" itself.
class HelpHandle final : public StoryHandle {
public:
    ParseInputArgs ParseInput(ParseInputArgs args) override {
        // Clearing the flag stops the line before InputEntered is raised. Any other line goes
        // through with its arguments unchanged.
        if (args.Input == "help") args.ContinueWithInput = false;
        return args;
    }
};

// A story page to feed, with a "More" prompt that no key reaches.
struct Page final : StoryPageView {
    Controls::More more{nullptr};
    std::shared_ptr<toolkit::Grid> grid = std::make_shared<toolkit::Grid>();
    Controls::More& MoreControl() override { return more; }
    // Adds to the grid without taking out an earlier child, so a second call would leave both
    // scrollers in it.
    void PageScrollViewerReplace(toolkit::ElementPtr scroller) override { grid->Children().Add(scroller); }
};

class DocumentTest : public DocumentFixture {
protected:
    // Runs after the members are built, so the callbacks can use the lists declared below
    // document_.
    DocumentTest() {
        document_.SetStoryPageLocator([this] { return &page_; });
        // Only the note link, the second one, is set. The history link in first place stays null
        // until a test puts in links of its own.
        document_.SetLinks({nullptr, [this](const std::string& note) { notes_.push_back(note); }, nullptr});
        document_.InputEntered +=
            [this](Document&, const InputEventArgs& args) { entered_.push_back(args.TextEntered); };
        // Leaves a section in the list, which LastText needs, and sets the content mode that later
        // batches take over.
        document_.AddLumoXml("<StoryMode/><paragraph>Start.</paragraph>");
    }
    // Needs at least one section, because back() on an empty list is undefined. After ClearAll,
    // feed a batch before calling it.
    std::string LastText() const { return document_.Sections().back()->Text(); }
    std::size_t Count() const { return document_.Sections().size(); }

    // Members are destroyed in reverse order, so the page must stay above document_, whose feed
    // still unsubscribes from the page's "More" control while it is being destroyed.
    Page page_;
    std::shared_ptr<FakeCommandLine> input_ = std::make_shared<FakeCommandLine>();
    // Takes input_ in its constructor, so input_ has to be declared above it.
    Document document_{input_, LayoutServices{&art_, nullptr, nullptr}};
    std::vector<std::string> notes_;
    std::vector<std::string> entered_;
};

// The echo and the command take separate ways: the section gets the line with ">" in front, while
// the event and LastCommand get it as typed.
TEST_F(DocumentTest, CommandIsEchoedInItalicsAndHandedOn) {
    input_->Enter("open the door");
    EXPECT_EQ(LastText(), ">open the door");
    const auto copy = document_.Sections().back()->BookCopy();
    // Italic is an optional, so this asks for a run that sets it to true, not for one that leaves
    // it unset.
    EXPECT_EQ(copy->Block().TextBlockElement()->Inlines().back()->Italic(), std::optional<bool>(true));
    EXPECT_THAT(entered_, ElementsAre("open the door"));
    EXPECT_EQ(Current::Game::LastCommand, "open the door");
    EXPECT_TRUE(Current::Game::IsStoryChanged);
    EXPECT_EQ(input_->foreground->SolidColor, toolkit::Color::FromUInt(0xFF808080));
}

// Echo escapes the line before it goes through the parser, which turns the references back into
// characters. Unescaped, the bracketed hello would be read as an unknown tag and vanish from the
// transcript.
TEST_F(DocumentTest, TypedMarkupCharactersAreEchoedAsTyped) {
    const std::size_t before = Count();
    input_->Enter("say <hello> & bye");
    EXPECT_EQ(Count(), before + 1);
    EXPECT_EQ(LastText(), ">say <hello> & bye");
    EXPECT_EQ(Document::Echo("a<b>&c"), "<TextBlock><Italic>&gt;a&lt;b&gt;&amp;c</Italic></TextBlock>");
}

// The note keeps its star and the command keeps the space before it, so "look *the lamp is out"
// gives "look " and "*the lamp is out". Later stars belong to the note. With nothing before the
// star, no command is sent at all.
TEST_F(DocumentTest, NotesAreSplitOffAtTheFirstStar) {
    struct Case {
        std::string line;
        std::vector<std::string> notes;
        std::vector<std::string> entered;
    };
    const Case cases[] = {
        {"look *the lamp is out", {"*the lamp is out"}, {"look "}},
        {"*", {"*"}, {}},
        {"*just a note", {"*just a note"}, {}},
        {"x *a *b", {"*a *b"}, {"x "}},
        {"plain", {}, {"plain"}},
    };
    for (const Case& c : cases) {
        // One document serves all cases, so both lists must be emptied or they would still hold
        // the results of the case before.
        notes_.clear();
        entered_.clear();
        input_->Enter(c.line);
        EXPECT_EQ(notes_, c.notes) << c.line;
        EXPECT_EQ(entered_, c.entered) << c.line;
        EXPECT_EQ(LastText(), ">" + c.line) << c.line; // the echo shows the whole line
    }
}

TEST_F(DocumentTest, NoteAloneEmptiesTheBoxAndLeavesTheCommandLineWhereItStands) {
    document_.AddLumoXml("<prompt>&gt;</prompt>");
    // Without a standing command line the check after Enter would prove nothing, so the test stops
    // here if the prompt did not place one.
    ASSERT_TRUE(document_.IsInputAdded());
    // Drops the calls made while the prompt placed the line, so that the list below holds just
    // what Enter caused.
    input_->calls.clear();
    input_->Enter("*remember the key");
    EXPECT_THAT(input_->calls, ElementsAre("Clear"));
    EXPECT_TRUE(document_.IsInputAdded());
    EXPECT_THAT(entered_, IsEmpty());
}

// An empty line is a command of its own and reaches the story as "". This differs from a lone
// note, where the empty part before the star is not sent.
TEST_F(DocumentTest, EmptyLineGoesToTheStoryWithoutEcho) {
    const std::size_t before = Count();
    input_->Enter("");
    EXPECT_EQ(Count(), before);
    EXPECT_THAT(entered_, ElementsAre(""));
    EXPECT_EQ(Current::Game::LastCommand, "");
}

// Input takes the command and the text for the transcript separately. An empty second argument
// leaves out the echo but not the command.
TEST_F(DocumentTest, EmptyTranscriptTextSendsWithoutEcho) {
    const std::size_t before = Count();
    document_.Input("yes", "");
    EXPECT_EQ(Count(), before);
    EXPECT_THAT(entered_, ElementsAre("yes"));
}

TEST_F(DocumentTest, CommandHandledByTheGameHookIsEchoedAndTheCommandLineComesBack) {
    Current::Game::StoryHandle = std::make_shared<HelpHandle>();
    // A known value from before, so the check below can tell that the handled line did not replace
    // it.
    Current::Game::LastCommand = "look";
    document_.AddLumoXml("<prompt>&gt;</prompt>");
    input_->calls.clear();
    input_->Enter("help");
    EXPECT_EQ(LastText(), ">help");
    EXPECT_THAT(entered_, IsEmpty());
    EXPECT_EQ(Current::Game::LastCommand, "look");
    // The last four calls are the usual placing of the line, the same as AddInputIfMissing causes
    // further down. The box is emptied and the line taken off before that.
    EXPECT_THAT(input_->calls, ElementsAre("Clear", "Remove", "Remove", "Normal", "Add", "Focus"));
    EXPECT_TRUE(document_.IsInputAdded());
}

// The calls are those of a normal placing, with KeyPress where Normal would stand.
TEST_F(DocumentTest, KeyRequestPlacesTheCommandLineInSingleKeyMode) {
    input_->calls.clear();
    document_.AddInputSingleChar();
    document_.AddInputHandler();
    EXPECT_EQ(document_.InputType(), Document::InputTypes::KeyPress);
    EXPECT_THAT(input_->calls, ElementsAre("Remove", "KeyPress", "Add", "Focus"));
    EXPECT_TRUE(input_->enabled);
}

// Typed while no command line stands, keys are kept (their default dropped) and given to the next
// line once it stands, in order; a key pressed in the standing line is the line's own.
TEST_F(DocumentTest, KeysTypedWhileNoLineStandsGoToTheNextLineInOrder) {
    // Sends one key to the document and returns its Handled flag. True means the document took the
    // key and its default action is dropped.
    const auto typed = [this](int key, std::string text, toolkit::Element* source) {
        toolkit::KeyEventArgs e{key, toolkit::ModifierNone, false, source, std::move(text)};
        document_.KeyTyped(e);
        return e.Handled;
    };
    EXPECT_TRUE(typed('A', "a", nullptr));
    EXPECT_TRUE(typed(toolkit::Keys::Enter, "", nullptr));
    // The line's own element as source makes no difference here: what counts is that the line is
    // not standing yet.
    EXPECT_TRUE(typed('B', "b", input_->element.get()));
    EXPECT_FALSE(typed(toolkit::Keys::Shift, "", nullptr)) << "a key that types nothing is not kept";
    // Runs the waiting work while there is still no line. The kept keys must survive this and not
    // be given away or lost.
    app_.RunPending();
    input_->calls.clear();
    document_.AddInputIfMissing();
    app_.RunPending();
    // Enter has no text, so it shows as "Type " with nothing after it. Shift has no text either
    // but is missing, so the key code and not the empty text decides what is kept.
    EXPECT_THAT(input_->calls, ElementsAre("Remove", "Normal", "Add", "Focus", "Type a", "Type ", "Type b"));
    EXPECT_FALSE(typed('C', "c", input_->element.get())) << "the line takes its own keys";
    EXPECT_TRUE(typed('D', "d", nullptr)) << "a key that reaches the page elsewhere goes to the line";
    app_.RunPending();
    EXPECT_EQ(input_->calls.back(), "Type d");
}

// A list is held back until a prompt places the command line, and a later list replaces an earlier
// one. Of the two lists fed here only the second is raised, once.
TEST_F(DocumentTest, TopicListIsShownWhenThePromptPlacesTheCommandLine) {
    std::vector<std::string> shown;
    document_.TopicListRequest += [&](Document&, const Document::TopicListEventArgs& args) {
        shown.push_back(args.TopicList.Data + ":" + args.TopicList.Topics.at(0).ID);
    };
    document_.AddLumoXml(
        "<TopicList Character=\"Ida Vell\"><Topic ID=\"ask ida about lamp\">Lamp</Topic></TopicList>"
        "<TopicList Character=\"Ansel Brandt\"><Topic ID=\"ask ansel about key\">Key</Topic></TopicList>");
    EXPECT_THAT(shown, IsEmpty());
    document_.AddLumoXml("<prompt>&gt;</prompt>");
    EXPECT_THAT(shown, ElementsAre("Ansel Brandt:ask ansel about key"));

    // The topic's text is what the transcript shows and its ID is what the story receives.
    document_.ChooseTopic({"ask ansel about key", "Key"});
    EXPECT_EQ(LastText(), ">Key");
    EXPECT_EQ(entered_.back(), "ask ansel about key");
}

TEST_F(DocumentTest, WithoutAStoryPageSectionsWaitForTheFirstFeed) {
    // The page outlives the document, whose feed unsubscribes from the page's "More" when destroyed.
    Page late;
    // Has no page locator and no layout services, so its first batch is parsed into sections but
    // has nowhere to go and the feeder has no scroller.
    Document alone{std::make_shared<FakeCommandLine>(), LayoutServices{}};
    alone.AddLumoXml("<StoryMode/><paragraph>Early.</paragraph>");
    EXPECT_EQ(alone.Feeder().Scroller(), nullptr);
    alone.SetStoryPageLocator([&late] { return &late; });
    alone.AddLumoXml("<paragraph>Later.</paragraph>");
    ASSERT_NE(alone.Feeder().Scroller(), nullptr);
    // Both paragraphs are there: the one that waited and the one whose batch found the page.
    EXPECT_EQ(alone.Feeder().Scroller()->ContentPanel()->Children().Count(), 2u);
}

TEST_F(DocumentTest, CtrlColoursGlossaryWordsOfEverySectionAndReleaseRestoresThem) {
    const auto brown = toolkit::Color::FromUInt(0xFFC85037);
    document_.AddLumoXml(
        "<TextBlock>A <WordDef ID=\"1\">lamp</WordDef> and <bold><WordDef ID=\"2\">oil</WordDef></bold>."
        "</TextBlock><TextBlock><Art ID=\"Left\"/>Beside the <WordDef "
        "ID=\"3\">beacon</WordDef>.</TextBlock>");
    // The history pages hold the copies they show; the colouring reaches those.
    std::vector<std::shared_ptr<const DocSystem::Section::BookVisuals>> held;
    // Collects the runs that carry glossary words, including the one nested in bold. The section
    // from the fixture's constructor has none and adds nothing.
    std::vector<toolkit::RunPtr> runs;
    for (const auto& section : document_.Sections())
        for (const auto& run : held.emplace_back(section->BookCopy())->Block().WordDefRuns())
            if (!run->Text().empty()) runs.push_back(run);
    held.pop_back();            // the art block's copy is laid out again below, while the words are coloured
    ASSERT_EQ(runs.size(), 2u); // the two words of the first line; the art block's line is its own
    // Gives one word a colour of its own, while the other has none. Release must therefore bring
    // back what each run had before, white for the first and null for the second, and not one
    // common default.
    runs[0]->SetForeground(toolkit::SolidBrush(toolkit::Colors::White));
    document_.ShowWordDefs();
    // If the second call saved the colours again, it would save brown as the original and the
    // release would leave the words brown.
    document_.ShowWordDefs(); // held: nothing changes
    for (const auto& run : runs)
        EXPECT_EQ(run->Foreground()->SolidColor, brown);
    const auto artBlock = document_.Sections().back()->BookCopy();
    const auto column = std::dynamic_pointer_cast<toolkit::StackPanel>(artBlock->HostGrid()->Children()[0]);
    ASSERT_TRUE(column);
    // The cast to a reference throws if the first child is no text block, which fails the test.
    const auto& beside = dynamic_cast<const toolkit::TextBlock&>(*column->Children()[0]);
    bool besideColoured = false;
    for (const auto& run : beside.Inlines())
        besideColoured = besideColoured || (run->Text() == "beacon" && run->Foreground() &&
                                            run->Foreground()->SolidColor == brown);
    EXPECT_TRUE(besideColoured);
    document_.HideWordDefs();
    EXPECT_EQ(runs[0]->Foreground()->SolidColor, toolkit::Colors::White);
    EXPECT_EQ(runs[1]->Foreground(), nullptr);
}

TEST_F(DocumentTest, ClearAllEmptiesTheListAndFeedsFromTheStartAgain) {
    document_.ClearAll();
    EXPECT_TRUE(document_.Sections().empty());
    document_.AddLumoXml("<paragraph>Again.</paragraph>");
    // The indent of four spaces is part of the section's text.
    EXPECT_EQ(LastText(), "    Again.");
}

// A restored game is laid out as a new text on an empty story page.
TEST_F(DocumentTest, ClearAllDropsTheOldScrollerTextAndTheParsersCarriedState) {
    document_.AddLumoXml(
        "<paragraph>Shown.</paragraph><paragraph><Bold>An unclosed <WordDef ID=\"lamp\">lamp");
    // Refers to the panel of the scroller in use, and is read again after ClearAll and after the
    // replay. The checks hold only if that same panel is emptied and filled again, not swapped for
    // a new one.
    auto& shown = document_.Feeder().Scroller()->ContentPanel()->Children();
    ASSERT_GE(shown.Count(), 2u);
    document_.ClearAll();
    EXPECT_EQ(shown.Count(), 0u);
    EXPECT_EQ(document_.Feeder().Scroller()->YOffset(), 0);

    const LumoXmlElementCollection& replay =
        document_.AddLumoXml("<StoryMode/><paragraph>Plain again.</paragraph>");
    // The batch before the clearing ended inside an open glossary word. Without a reset of the
    // parser's state this flag would still be set.
    EXPECT_FALSE(replay.IsWordDefMode);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(LastText(), "    Plain again.");
    EXPECT_EQ(shown.Count(), 1u);
    const auto copy = document_.Sections().back()->BookCopy();
    // Only a run that sets bold to true fails. An unset value and false both count as plain.
    for (const auto& run : copy->Block().TextBlockElement()->Inlines())
        EXPECT_NE(run->Bold(), std::optional<bool>(true)) << run->Text();
}

// The history pages get each section once, in order; after ClearAll the replay is the whole text.
TEST_F(DocumentTest, TheHistoryPagesGetEachBatchsSectionsOnceAndTheReplayAsANewText) {
    std::vector<std::pair<std::vector<std::string>, Document::HistoryFeed>> fed;
    // Replaces the links from the constructor. The "Start." batch was fed before this, so it does
    // not show up in the record.
    document_.SetLinks(
        {[&fed](std::span<const std::shared_ptr<Section>> sections, Document::HistoryFeed feed) {
             // A span does not own its sections, so the texts are copied out while the call lasts.
             std::vector<std::string> texts;
             for (const auto& section : sections)
                 texts.push_back(section->Text());
             fed.emplace_back(texts, feed);
         },
         nullptr, nullptr});
    document_.AddLumoXml("<paragraph>One.</paragraph><paragraph>Two.</paragraph>");
    document_.AddLumoXml("<paragraph>Three.</paragraph>");
    document_.ClearAll();
    document_.AddLumoXml("<paragraph>Again.</paragraph>");
    document_.AddLumoXml("<paragraph>More.</paragraph>");
    using Feed = Document::HistoryFeed;
    // ClearAll feeds nothing by itself. The batch after it carries Restart, and the one after that
    // is back to Continue.
    EXPECT_THAT(fed, ElementsAre(std::pair(std::vector<std::string>{"    One.", "    Two."}, Feed::Continue),
                                 std::pair(std::vector<std::string>{"    Three."}, Feed::Continue),
                                 std::pair(std::vector<std::string>{"    Again."}, Feed::Restart),
                                 std::pair(std::vector<std::string>{"    More."}, Feed::Continue)));
}

} // namespace
} // namespace Morvanel::UI::DocSystem::Testing
