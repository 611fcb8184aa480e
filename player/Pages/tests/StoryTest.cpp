#include "PagesFixture.h"

#include "toolkit/core/ComboBox.h"

#include "Controls/FlipBook/UCBook.h"
#include "Controls/IODialog/Save.h"
#include "Controls/MorePrompt/Wait.h"
#include "Controls/Notes/Notes.h"
#include "Controls/SpeechBubble/Bubble.h"
#include "Controls/StoryAid/StoryAid.h"
#include "Controls/StoryAid/Topic.h"
#include "Controls/UserSettings/ColorPickerButton.h"
#include "Controls/UserSettings/FontPicker.h"
#include "Controls/UserSettings/UserSettingsForm.h"
#include "Helpers/Color.h"
#include "Helpers/Text.h"
#include "Storage/tests/StorageFixture.h"
#include "toolkit/core/TextBlock.h"

#include <algorithm>
#include <map>

#include <gmock/gmock.h>

namespace Morvanel::UI::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const toolkit::Element* FindNamed(const toolkit::Element& e, std::string_view name) {
    if (e.Name() == name) return &e;
    for (std::size_t i = 0; i < e.VisualChildCount(); ++i)
        if (const toolkit::Element* child = e.VisualChild(i))
            if (const toolkit::Element* found = FindNamed(*child, name)) return found;
    return nullptr;
}

class StoryTest : public PagesFixture {
protected:
    // The text of every history page, oldest page first.
    std::string HistoryText() {
        std::string out;
        for (const auto& p : Story().Book().Pages())
            if (p->PageID() == "BackPage" && p->PageScrollViewer().Content())
                AppendShownText(*p->PageScrollViewer().Content(), out, "\n");
        return out;
    }
    std::string StoryText() {
        std::string out;
        if (auto* panel = Story().Document().Feeder().HostStackPanel()) AppendShownText(*panel, out, "\n");
        return out;
    }
    // The reader's text font and page colour stored, then a start while the preference store cannot
    // be read (it reads again once `reads_->Failing` is cleared); "resetStory" is counted.
    void StartWithTheStoreUnreadable() {
        Storage::Settings::Set("FontText", "|Verdana|19|#FF112233|0|0");
        Storage::Settings::Set("PageBgColor", "#FFEEDDCC");
        Storage::Settings::Unload();
        reads_ = std::make_shared<Storage::ReadsFailing>(storage_);
        resettingPage_ = std::make_shared<ResettingPage>(reads_);
        Helpers::HostPage::SetScriptRunner(resettingPage_);
        Start();
    }
    std::shared_ptr<Storage::ReadsFailing> reads_;
    std::shared_ptr<ResettingPage> resettingPage_;

    // A game begun and one command played, then "Start a New Game" from the contents page: the book
    // asks "Save Game?".
    void PlayThenStartANewGame() {
        ASSERT_TRUE(BeginGame());
        ASSERT_TRUE(ReachLine());
        Type("look");
        ASSERT_TRUE(ReachLine());
        ClickOn("BookmarkTOC");
        ClickOn("BtnStartNewGame");
        ASSERT_TRUE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
    }
    // In the scroller and shown (taken off, it stands aside there).
    bool CommandLinePlaced() {
        auto* panel = Story().Document().Feeder().HostStackPanel();
        return panel && panel->Children().Contains(Story().InputControl()) &&
               !Story().InputControl().IsStandingAside();
    }
};

TEST_F(StoryTest, OpeningReachesItsPlacesAndEndsAtTheCommandLine) {
    Start();
    // Behind the cover the book has turned to the credits and the contents page.
    EXPECT_EQ(app_.TextOf("LoadingText"), "Click To Begin...");
    EXPECT_THAT(app_.TextOf("CreditsText"), HasSubstr("\xC2\xA9"));
    EXPECT_EQ(Current::Game::RightPageIndex, 3);
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    EXPECT_EQ(Current::Game::StoryTitle, "Vellamore");
    EXPECT_FALSE(Current::Game::Location.empty());
    EXPECT_TRUE(Current::Game::IsStoryReady());
    // Location on the right-hand page's header, chapter on the left-hand story page's.
    EXPECT_EQ(Story().Book().GetFirstPageWithPageID("StoryAid")->LocationChannel().Text(),
              Current::Game::Location);
    EXPECT_EQ(Story().Book().GetFirstPageWithPageID("Story")->LocationChannel().Text(),
              Current::Game::Chapter);
    // The story text starts below the header line of its page.
    auto& storyPage = *Story().Book().GetFirstPageWithPageID("Story");
    const toolkit::Rect header = toolkit::headless::HeadlessApp::SurfaceBounds(storyPage.LocationChannel());
    const toolkit::Rect text =
        toolkit::headless::HeadlessApp::SurfaceBounds(*Story().Document().Feeder().Scroller());
    EXPECT_GE(text.Y, header.Y + storyPage.LocationChannel().TextHeight());
    // The prologue stands on the history pages, never on the story page.
    EXPECT_THAT(HistoryText(), HasSubstr("The island of"));
    EXPECT_THAT(StoryText(), Not(HasSubstr("The island of")));
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("The island of <WordDef"));
    EXPECT_TRUE(CommandLinePlaced());
    EXPECT_EQ(app_.GetHost().FocusedElement(), Story().InputControl().TBInput().get());
    EXPECT_TRUE(Logged("[VEA] Settings.Init OK — BookWidth=825"));
    EXPECT_TRUE(Logged("[VEA] SpotArt.Init OK"));
    EXPECT_FALSE(Logged("[VEA] Engine.RunAsync failed"));
}

// A story that faults after printing: the reader's book still gets how far it got (a character above
// U+FFFF whole), and the fault is logged.
TEST_F(StoryTest, AStoryFaultShowsTheTextPrintedBeforeIt) {
    const std::string bytes = ReadFile(VELLAMORE_FAULT_STORY_IMAGE);
    Start({bytes.begin(), bytes.end()});
    EXPECT_TRUE(Logged("[VEA] Engine.RunAsync failed: Morvanel.VM.VMException: Stack underflow"));
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("before the fault \xF0\x9F\x98\x80"));
    EXPECT_EQ(Story().PendingRequest(), VM::EngineRequest::Ended);
}

// A story that prints without asking for input ends its turn at the engine's bound on text: the reader's
// book gets the text so far and lays it out, and the fault is logged.
TEST_F(StoryTest, AStoryThatPrintsWithoutEndShowsTheTextSoFarAndTheFault) {
    const std::string bytes = ReadFile(VELLAMORE_PRINT_FOREVER_STORY_IMAGE);
    Start({bytes.begin(), bytes.end()});
    EXPECT_TRUE(Logged("[VEA] Engine.RunAsync failed: Morvanel.VM.VMException: Too much output in one turn"));
    EXPECT_THAT(Current::Game::GameState().LumoXml(),
                HasSubstr("All work and no play makes a dull story. All work and no play"));
    EXPECT_THAT(StoryText() + HistoryText(), HasSubstr("All work and no play makes a dull story."));
    EXPECT_EQ(Story().PendingRequest(), VM::EngineRequest::Ended);
}

// A damaged value in the stored preferences (a colour that is none, a size the settings form cannot
// write): the player still starts, a new game plays, and the settings form opens with the game's
// default in the damaged value's place.
struct DamagedPreference {
    const char* Key;
    const char* Stored;
};

std::ostream& operator<<(std::ostream& out, const DamagedPreference& p) {
    return out << p.Key << "=" << p.Stored;
}

class DamagedPreferenceTest : public StoryTest, public ::testing::WithParamInterface<DamagedPreference> {};

TEST_P(DamagedPreferenceTest, FallsBackToTheGameDefault) {
    const std::string key = GetParam().Key;
    Storage::Settings::Set("FontHeadline", "|Verdana|19|#FF112233|0|0");
    Storage::Settings::Set(key, GetParam().Stored);
    Storage::Settings::Unload();
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    Type("look");
    ASSERT_TRUE(ReachLine());
    EXPECT_EQ(std::count_if(console_.Lines.begin(), console_.Lines.end(),
                            [&](const std::string& l) {
                                return l.starts_with("[VEA] Preference " + key + " cannot be read");
                            }),
              1);
    // The other preferences are read as stored.
    EXPECT_EQ(Current::Font::Headline().FontFamilyName, "Verdana");
    EXPECT_EQ(Current::Font::Headline().FontSize, 19);
    auto& form = Story().Book().UserSettingsDialog();
    form.Show();
    EXPECT_TRUE(form.IsShown());
    if (key == "FontText") {
        EXPECT_EQ(Current::Font::Main().FontSize, 13);
        EXPECT_EQ(form.Row(1).GetFontDef().Color, "#FF333333");
        EXPECT_EQ(form.Row(1).GetFontDef().Size, 13);
        EXPECT_EQ(form.Row(0).GetFontDef().FontFamily, "Verdana");
    } else {
        EXPECT_EQ(Helpers::Color::ToText(form.PageColorButton().SelectedColor()), "#00000000");
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, DamagedPreferenceTest,
                         ::testing::Values(DamagedPreference{"FontText", "|Georgia|13|#GG333333|0|0"},
                                           DamagedPreference{"FontText", "|Georgia|0|#FF333333|0|0"},
                                           DamagedPreference{"FontText", "|Georgia|-4|#FF333333|0|0"},
                                           DamagedPreference{"FontText", "|Georgia|6.5|#FF333333|0|0"},
                                           DamagedPreference{"FontText", "|Georgia|24.5|#FF333333|0|0"},
                                           DamagedPreference{"FontText", "|Georgia|100000|#FF333333|0|0"},
                                           DamagedPreference{"PageBgColor", "not a colour"}));

// The preference store cannot be read while the player starts: the run uses the game's defaults, and
// the reader's stored choices are still there after the next write (a restart's flag), once the store
// can be read again.
TEST_F(StoryTest, AnUnreadablePreferenceStoreAtStartKeepsTheStoredChoices) {
    StartWithTheStoreUnreadable();
    EXPECT_EQ(Current::Font::Main().FontFamilyName, "Georgia");
    reads_->Failing = false;
    ASSERT_NO_FATAL_FAILURE(PlayThenStartANewGame());
    ClickOn(Story().Book().ConfirmSaveBeforeRestartDialog().CancelButton());
    EXPECT_EQ(resettingPage_->Resets, 1);
    const std::string file = storage_->Item("VEA_VellamoreSettings").value_or("");
    EXPECT_THAT(file, HasSubstr("FontText=|Verdana|19|&23;FF112233|0|0#")) << file;
    EXPECT_THAT(file, HasSubstr("PageBgColor=&23;FFEEDDCC#")) << file;
    EXPECT_THAT(file, HasSubstr("RestartGame=1#")) << file;
    EXPECT_THAT(file, Not(HasSubstr("Georgia"))) << file;
}

// The same unreadable start, then the settings form (it shows the game's defaults) with only the
// headline size changed, once the store can be read again: that row is stored, and the stored text
// font and page colour, which the form only showed as defaults, stay as they were.
TEST_F(StoryTest, AfterAnUnreadableStartSettingsStoreOnlyTheRowTheReaderChanged) {
    StartWithTheStoreUnreadable();
    ASSERT_TRUE(BeginGame());
    ClickOn("BookmarkTOC");
    ClickOn("BtnSettings");
    auto& form = Story().Book().UserSettingsDialog();
    ASSERT_TRUE(form.IsShown());
    EXPECT_EQ(form.Row(1).GetFontDef().FontFamily, "Georgia") << "the form shows the defaults";
    reads_->Failing = false;
    ASSERT_NO_FATAL_FAILURE(Choose(form.Row(0).FontSizeList(), "20"));
    ClickOn(form.OKButton());
    EXPECT_EQ(resettingPage_->Resets, 1);
    const std::string file = storage_->Item("VEA_VellamoreSettings").value_or("");
    EXPECT_THAT(file, HasSubstr("FontText=|Verdana|19|&23;FF112233|0|0#")) << file;
    EXPECT_THAT(file, HasSubstr("PageBgColor=&23;FFEEDDCC#")) << file;
    EXPECT_THAT(file, HasSubstr("FontHeadline=|Georgia|20|")) << file;
}

TEST_F(StoryTest, ThreeTurnsShowEchoReplyPromptAndTheCommandLineAgain) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    for (const std::string command : {"look", "north", "ask ansel about key"}) {
        const std::string locationBefore = Current::Game::Location;
        Type(command);
        ASSERT_TRUE(ReachLine()) << command;
        const std::string shown = StoryText();
        EXPECT_THAT(shown, HasSubstr(">" + command)) << "echo of " << command;
        EXPECT_THAT(shown, HasSubstr(Current::Game::Location)) << "reply to " << command;
        EXPECT_THAT(Current::Game::GameState().LumoXml(),
                    HasSubstr("<paragraph>&gt;" + command + "</paragraph>"));
        EXPECT_TRUE(CommandLinePlaced()) << command;
        EXPECT_FALSE(Story().WaitControl().IsWanted()) << command;
        EXPECT_EQ(app_.GetHost().FocusedElement(), Story().InputControl().TBInput().get());
        if (command == "north") {
            EXPECT_NE(Current::Game::Location, locationBefore);
        }
    }
    EXPECT_EQ(Story().InputControl().History(),
              (std::vector<std::string>{"look", "north", "ask ansel about key"}));
    // The conversation's topics went to the document and the transcript.
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("TopicList"));
    EXPECT_FALSE(Logged("[VEA] Engine.RunAsync failed"));
}

// The story page's copy of a section lives only while the page shows it: once the scroller trims it
// (or for text the page never shows, like the prologue and the prompts) it is gone, so a long session
// holds no more scroller copies than the page itself.
TEST_F(StoryTest, ALongSessionKeepsScrollerCopiesOnlyOfTheSectionsOnTheStoryPage) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    const auto& sections = Story().Document().Sections();
    const toolkit::Panel& panel = *Story().Document().Feeder().HostStackPanel();
    for (int turn = 1; turn <= 60; ++turn) {
        Type(turn % 2 ? "look" : "wait");
        ASSERT_TRUE(ReachLine()) << "turn " << turn;
        if (turn % 20 != 0) continue;
        std::size_t live = 0, offPage = 0;
        for (const auto& section : sections) {
            const toolkit::ElementPtr copy = section->HostGridScroll();
            if (!copy) continue;
            ++live;
            if (copy->Parent() != &panel) ++offPage;
        }
        EXPECT_EQ(offPage, 0u) << "turn " << turn << ", " << live << " copies";
        EXPECT_LE(live, panel.Children().Count()) << "turn " << turn;
    }
    // The session is far longer than the page.
    EXPECT_GT(sections.size(), 4 * panel.Children().Count());
}

TEST_F(StoryTest, ALineWantedWithoutAPromptStillGetsTheCommandLine) {
    // A host page that does not reload the player: the restart is carried out, and the old story
    // goes on meanwhile.
    Helpers::HostPage::SetScriptRunner(std::make_shared<ResettingPage>(storage_));
    Start();
    ASSERT_NO_FATAL_FAILURE(PlayThenStartANewGame());
    ClickOn(Story().Book().ConfirmSaveBeforeRestartDialog().CancelButton());
    // While a restart is carried out prompts are dropped; nothing is answered for the reader.
    ASSERT_EQ(Current::Game::GameMode, UI::GameModes::ExecuteRestart);
    ASSERT_TRUE(TurnToStory());
    Type("north");
    ASSERT_TRUE(ReachLine());
    EXPECT_THAT(Current::Game::GameState().LumoXml(), Not(HasSubstr("&gt;yes</paragraph>")));
    EXPECT_TRUE(CommandLinePlaced());
    EXPECT_FALSE(Story().WaitControl().IsWanted());
    EXPECT_THAT(StoryText(), HasSubstr(">north"));
}

TEST_F(StoryTest, TheEngineRunsOnlyOnALaterTurnThanTheCommand) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    const std::size_t before = Current::Game::GameState().LumoXml().size();
    app_.TypeText("look");
    // Enter and its own turn only: the engine has not taken the line yet.
    toolkit::KeyEventArgs enter{toolkit::Keys::Enter};
    Story().InputControl().TBInput()->KeyDown.Raise(enter);
    EXPECT_EQ(Current::Game::GameState().LumoXml().size(), before);
    EXPECT_EQ(Story().PendingRequest(), VM::EngineRequest::LineWanted);
    Settle();
    EXPECT_GT(Current::Game::GameState().LumoXml().size(), before);
}

// Leaving the page and coming back would cost every turn a node removed, one created and a focus
// that lays the page out: the command line stays, shows nothing while the story computes, and the
// turn's text goes in before it.
TEST_F(StoryTest, TheCommandLineStaysInThePageWithTheFocusThroughTurns) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    Controls::Input& line = Story().InputControl();
    toolkit::TextBox& box = *line.TBInput();
    int left = 0;
    const auto token = box.Unloaded += [&] { ++left; };
    const toolkit::Panel& panel = *Story().Document().Feeder().HostStackPanel();
    for (const std::string command : {"look", "wait", "north"}) {
        app_.TypeText(command);
        toolkit::KeyEventArgs enter{toolkit::Keys::Enter};
        box.KeyDown.Raise(enter);
        // The Enter's own turn, drawn; the engine answers on a later one.
        app_.GetHost().RunTurn();
        const std::size_t echoed = Current::Game::GameState().LumoXml().size();
        EXPECT_EQ(line.Parent(), &panel) << command;
        EXPECT_EQ(line.ActualHeight(), 0) << command;
        const auto* node = app_.Backend().FindNode(line.Id());
        EXPECT_TRUE(node && node->Opacity == 0) << command;
        EXPECT_EQ(app_.GetHost().FocusedElement(), &box) << command;
        EXPECT_EQ(app_.Backend().FocusedNode(), box.Id()) << command;
        Settle();
        ASSERT_TRUE(ReachLine()) << command;
        EXPECT_GT(Current::Game::GameState().LumoXml().size(), echoed) << "the story answered " << command;
        EXPECT_EQ(panel.Children()[panel.Children().Count() - 1].get(), &line) << command;
        EXPECT_GT(line.ActualHeight(), 0) << command;
        EXPECT_EQ(app_.Backend().FindNode(line.Id())->Opacity, 1) << command;
        EXPECT_EQ(app_.Backend().FocusedNode(), box.Id()) << command;
        EXPECT_THAT(StoryText(), HasSubstr(">" + command)) << command;
    }
    box.Unloaded.Unsubscribe(token);
    EXPECT_EQ(left, 0);
}

// A page turn moves the story page to another slot of the book: the command line keeps the keyboard
// focus through it, in the host and in the page, instead of the page being focused and the line again
// (each focus lays the page out).
TEST_F(StoryTest, ThePageTurnsAwayFromTheStoryAndBackWithTheCommandLineKeepingItsFocus) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    Type("look");
    ASSERT_TRUE(ReachLine());
    const toolkit::TextBox& box = *Story().InputControl().TBInput();
    ASSERT_EQ(app_.Backend().FocusedNode(), box.Id());
    for (const int key : {toolkit::Keys::PageUp, toolkit::Keys::PageDown}) {
        const int sheet = Story().Book().FlipBook().CurrentSheetIndex();
        app_.Key(key);
        for (int step = 0; step < 60; ++step) {
            app_.Advance(16);
            EXPECT_EQ(app_.GetHost().FocusedElement(), &box) << key << " at step " << step;
            ASSERT_EQ(app_.Backend().FocusedNode(), box.Id()) << key << " at step " << step;
        }
        EXPECT_NE(Story().Book().FlipBook().CurrentSheetIndex(), sheet) << key;
    }
}

TEST_F(StoryTest, SaveTypedWhileNoLineIsWantedGoesToTheNextLineRequest) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    // An event for a request that is already being answered: "save" is kept, not lost.
    Story().Document().Input("look");
    Story().Document().Input("save");
    Settle();
    // The story asked for the save (its dialog is open) instead of treating "save" as lost.
    ASSERT_TRUE(Story().Book().SaveGameDialog().IsShown());
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("&gt;save</paragraph>"));
    ClickOn(Story().Book().SaveGameDialog().BtnCancel());
    ASSERT_TRUE(ReachLine());
}

TEST_F(StoryTest, ACancelledSaveBeforeARestartGivesTheRunningGameBack) {
    const auto hostPage = std::make_shared<ResettingPage>(storage_);
    Helpers::HostPage::SetScriptRunner(hostPage);
    Start();
    // Start a new game from the contents page, and say yes to saving the current one first.
    ASSERT_NO_FATAL_FAILURE(PlayThenStartANewGame());
    const toolkit::Element* ok = FindNamed(Story().Book().ConfirmSaveBeforeRestartDialog(), "BtnOK");
    ASSERT_NE(ok, nullptr);
    const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(*ok);
    app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
    Settle();
    EXPECT_FALSE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
    // The book typed "save"; the reader cancels the save dialog: the story's save is refused, and
    // the game the reader wanted to keep goes on instead of being restarted.
    ASSERT_TRUE(Story().Book().SaveGameDialog().IsShown());
    ClickOn(Story().Book().SaveGameDialog().BtnCancel());
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("&gt;save</paragraph>"));
    EXPECT_EQ(Story().Book().Dispatch().State(), Controls::FlowState::Idle);
    EXPECT_EQ(hostPage->Resets, 0);
    EXPECT_EQ(Current::Game::GameMode, UI::GameModes::Story);
    EXPECT_FALSE(Settings::IsRestartingGame());
    ASSERT_TRUE(TurnToStory());
    ASSERT_TRUE(ReachLine());
    Type("north");
    ASSERT_TRUE(ReachLine());
    EXPECT_THAT(StoryText(), HasSubstr(">north"));
    EXPECT_EQ(hostPage->Resets, 0);
}

// The sections laid out for the history pages are those the filled pages show: at the story spread
// the two pages nearest the story, however long the game; turning back fills the pages near the
// reader only, a jump to the contents those by the opening, and the next turn at the story spread
// lets the others go.
TEST_F(StoryTest, ALongGameKeepsTheHistoryLaidOutForThePagesFilledOnly) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    // The history pages, and those of them that hold laid-out sections, with how many sections.
    struct Census {
        std::size_t pages = 0, filled = 0, grids = 0;
    };
    const auto census = [this] {
        Census c;
        for (const auto& p : Story().Book().Pages()) {
            if (p->PageID() != "BackPage" || !p->PageScrollViewer().Content()) continue;
            ++c.pages;
            std::size_t grids = 0;
            for (const auto& child :
                 dynamic_cast<const toolkit::Panel&>(*p->PageScrollViewer().Content()).Children())
                if (dynamic_cast<const toolkit::Grid*>(child.get())) ++grids;
            c.filled += grids > 0 ? 1 : 0;
            c.grids += grids;
        }
        return c;
    };
    // The spread in view, the leaf either side and one spread more.
    constexpr std::size_t nearPages = 2 + 2 * DocSystem::BackPages::NearPages;
    const char* commands[] = {"look", "inventory", "wait", "x me"};
    for (int turn = 0; turn < 160; ++turn) {
        Type(commands[turn % 4]);
        ASSERT_TRUE(ReachLine()) << turn;
    }
    const DocSystem::BackPages& history = Story().Book().History();
    ASSERT_GT(Story().Document().Sections().size(), 800u);
    EXPECT_EQ(history.LaidOut(), census().grids);
    EXPECT_LE(census().filled, 2u);
    ASSERT_GT(census().pages, 2 * nearPages);
    app_.Key(toolkit::Keys::PageUp);
    Settle(1000);
    ASSERT_NE(Current::Game::LeftPageIndex, Story().Book().GetFirstPageWithPageID("Story")->BookPageIndex);
    EXPECT_EQ(history.LaidOut(), census().grids);
    EXPECT_GT(census().filled, 2u);
    EXPECT_LE(census().filled, nearPages);
    EXPECT_THAT(HistoryText(), HasSubstr(">look"));
    EXPECT_THAT(HistoryText(), Not(HasSubstr("The island of")));
    // The contents' bookmark: the pages after the contents hold the opening.
    ClickOn("BookmarkTOC");
    Settle(1000);
    EXPECT_EQ(history.LaidOut(), census().grids);
    EXPECT_GT(census().filled, 0u);
    EXPECT_LE(census().filled, nearPages);
    EXPECT_THAT(HistoryText(), HasSubstr("The island of"));
    Story().Book().GoTo("Story");
    Settle(500);
    ASSERT_TRUE(TurnToStory());
    Type("look");
    ASSERT_TRUE(ReachLine());
    EXPECT_EQ(history.LaidOut(), census().grids);
    EXPECT_LE(census().filled, 2u);
}

// One step of a package that fails (hint text the hints page cannot read) is logged; the rest of the
// turn is shown: the opening's text, the cover's "Click To Begin..." and the command line.
TEST_F(StoryTest, AFailingStepOfAPackageLeavesTheRestOfTheTurnShown) {
    page_ = std::make_shared<Page>();
    app_.Show(page_);
    page_->LoadStory(StoryImage(), "vea_v1_07e");
    Controls::StoryAid& aid = Story().Book().StoryAidControl();
    Story().Book().Link.AddHints = [&aid](const std::string& hints) {
        aid.AddHints(hints.substr(0, hints.size() / 2));
    };
    Settle();
    EXPECT_TRUE(Logged("[VEA] UpdateScreen step "));
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    EXPECT_THAT(HistoryText(), HasSubstr("The island of"));
    Type("look");
    ASSERT_TRUE(ReachLine());
    EXPECT_THAT(StoryText(), HasSubstr(">look"));
}

// A key request whose text waits behind "<More>": the single-key command line comes only once the
// reader has paged through it, so the keys that page on never answer the story's question.
TEST_F(StoryTest, AKeyRequestBehindMoreWaitsForTheFeed) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    // A page so short that the question's text does not fit below the echo.
    Settings::BookPageInnerContentHeight = 10;
    Type("quit");
    ASSERT_EQ(Story().PendingRequest(), VM::EngineRequest::KeyWanted);
    ASSERT_TRUE(Story().Document().Feeder().IsPaused());
    EXPECT_FALSE(CommandLinePlaced()) << "the command line stands in the middle of the text";
    for (int i = 0; i < 10 && !CommandLinePlaced(); ++i) {
        EXPECT_TRUE(Story().Document().Feeder().IsPaused()) << "the command line came before the text";
        app_.Key(toolkit::Keys::Space);
        Settle(1200);
        ASSERT_EQ(Story().PendingRequest(), VM::EngineRequest::KeyWanted)
            << "a paging key answered the story";
    }
    ASSERT_TRUE(CommandLinePlaced());
    EXPECT_TRUE(Story().InputControl().IsSingleCharMode());
    app_.Key(toolkit::Keys::N);
    Settle();
    EXPECT_FALSE(Story().IsEnded());
    EXPECT_EQ(Story().PendingRequest(), VM::EngineRequest::LineWanted);
}

TEST_F(StoryTest, PageKeysTurnTheBookAndTheHubIsFollowedOnceAfterManyLoads) {
    Start();
    int presses = 0;
    Keyboard::KeyPress += [&](toolkit::Element&, toolkit::KeyEventArgs&) { ++presses; };
    for (int i = 0; i < 3; ++i)
        page_->MasterPage().Loaded.Raise();
    // Credits and contents on view; forward turning is blocked there until a game starts.
    ASSERT_EQ(Story().Book().FlipBook().CurrentSheetIndex(), 1);
    app_.Key(toolkit::Keys::PageDown);
    Settle(500);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Story().Book().FlipBook().CurrentSheetIndex(), 1);
    app_.Key(toolkit::Keys::PageUp);
    Settle(500);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(Story().Book().FlipBook().CurrentSheetIndex(), 0);
}

TEST_F(StoryTest, AStoryImageThatFailsToLoadIsShownOnTheCoverLoggedAndRaised) {
    std::vector<std::string> uncaught;
    app_.GetHost().UnhandledException += [&](toolkit::UnhandledExceptionEventArgs& e) {
        uncaught.push_back(e.Message);
        e.Handled = true;
    };
    page_ = std::make_shared<Page>();
    app_.Show(page_);
    page_->LoadStory({'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'o', 'r', 'y'}, "bad");
    EXPECT_TRUE(Logged("[VEA] Story image failed to load: "));
    EXPECT_TRUE(Story().IsEnded());
    Settle();
    ASSERT_EQ(uncaught.size(), 1u);
    // The cover says why instead of "Loading" for ever, and does not open.
    EXPECT_EQ(app_.TextOf("LoadingText"), "The story could not be loaded: " + uncaught.front());
    ClickOn("LoadingText");
    EXPECT_TRUE(app_.IsShown("BookCover"));
}

TEST_F(StoryTest, SaveTypedWhileAKeyIsWantedIsNotTakenForTheKeyAndGoesToTheNextLine) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    Type("quit");
    ASSERT_EQ(Story().PendingRequest(), VM::EngineRequest::KeyWanted);
    // The contents page's save entry types "save" on the reader's behalf.
    Story().Book().Input("save");
    Settle();
    EXPECT_EQ(Story().PendingRequest(), VM::EngineRequest::KeyWanted);
    EXPECT_TRUE(Story().InputControl().IsSingleCharMode());
    EXPECT_TRUE(CommandLinePlaced());
    EXPECT_THAT(Current::Game::GameState().LumoXml(), Not(HasSubstr("&gt;save</paragraph>")));
    // "N" answers the question; the story's next line request gets the save.
    app_.Key(toolkit::Keys::N);
    Settle();
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("&gt;save</paragraph>"));
    EXPECT_FALSE(Story().IsEnded());
}

// At the story's Y/N question a modifier pressed alone (reaching for a capital, or for the glossary
// key) answers nothing; the key that follows does.
TEST_F(StoryTest, ALoneModifierKeyDoesNotAnswerAKeyRequest) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    Type("quit");
    ASSERT_EQ(Story().PendingRequest(), VM::EngineRequest::KeyWanted);
    ASSERT_TRUE(Story().InputControl().IsSingleCharMode());
    // An answer the story does not take makes it ask again: the text would grow.
    const std::string asked = StoryText();
    for (const int key : {toolkit::Keys::Shift, toolkit::Keys::Control, toolkit::Keys::Alt,
                          toolkit::Keys::CapsLock, toolkit::Keys::Meta, toolkit::Keys::AltGraph}) {
        app_.Key(key);
        Settle();
        ASSERT_EQ(Story().PendingRequest(), VM::EngineRequest::KeyWanted) << key;
        EXPECT_TRUE(Story().InputControl().IsSingleCharMode()) << key;
        EXPECT_EQ(StoryText(), asked) << key;
    }
    app_.Key(toolkit::Keys::N);
    Settle();
    EXPECT_FALSE(Story().IsEnded());
    EXPECT_EQ(Story().PendingRequest(), VM::EngineRequest::LineWanted);
}

TEST_F(StoryTest, ALongReplyPausesBehindMoreAndAReleasedKeyContinuesIt) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    for (const char* command : {"north", "talk to ansel", "ask ansel about key", "south", "east",
                                "unlock door with key", "open door", "east", "up"}) {
        Type(command);
        ASSERT_TRUE(ReachLine()) << command;
    }
    Type("read logbook");
    // The logbook fills more than the page: the feed waits behind "More", the command line is not back.
    ASSERT_TRUE(TurnToStory());
    auto& more = dynamic_cast<Controls::More&>(
        *Story().Book().GetFirstPageWithPageID("Story")->CtrlMore().Children()[0]);
    ASSERT_TRUE(Story().Document().Feeder().IsPaused());
    ASSERT_TRUE(more.IsArmed());
    EXPECT_FALSE(CommandLinePlaced());
    // The reader turns back to the history with a double click and forward again; the prompt still
    // takes the next key.
    const auto doubleClick = [&](const toolkit::Element& page) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(page);
        app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
        app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
        Settle(1000);
    };
    const int storyNumber = Story().Book().GetFirstPageWithPageID("Story")->BookPageIndex;
    doubleClick(*Story().Book().GetFirstPageWithPageID("Story"));
    ASSERT_EQ(Current::Game::RightPageIndex, storyNumber - 1);
    doubleClick(*Story().Book().Pages()[static_cast<std::size_t>(storyNumber - 2)]);
    ASSERT_EQ(Current::Game::LeftPageIndex, storyNumber);
    ASSERT_TRUE(more.IsArmed());
    app_.Key(toolkit::Keys::Space);
    Settle();
    EXPECT_FALSE(more.IsArmed());
    ASSERT_TRUE(ReachLine());
    EXPECT_THAT(StoryText(), HasSubstr(">read logbook"));
}

TEST_F(StoryTest, TopicsShowOnTheStoryAidPageAndAChosenOneIsTheNextCommand) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    Type("north");
    ASSERT_TRUE(ReachLine());
    Type("talk to ansel");
    ASSERT_TRUE(ReachLine());
    Controls::Topic& topics = Story().Book().StoryAidControl().TopicControl();
    ASSERT_TRUE(topics.IsVisible());
    const auto buttons = topics.Buttons();
    ASSERT_FALSE(buttons.empty());
    const std::string caption = buttons[0]->Text();
    const std::size_t says = caption.find("says, ");
    ASSERT_NE(says, std::string::npos) << caption;
    const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(buttons[0]->ButtonText());
    app_.MouseMove({r.X + r.Width / 2, r.Y + r.Height / 2});
    app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
    Settle();
    ASSERT_TRUE(ReachLine());
    // The story got the topic's command; the echo shows what the reader chose.
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("<paragraph>&gt;ask ansel about"));
    EXPECT_THAT(StoryText(), HasSubstr(">" + caption.substr(says + 6)));
    EXPECT_EQ(app_.GetHost().FocusedElement(), Story().InputControl().TBInput().get());
}

TEST_F(StoryTest, AGlossaryWordHeldShowsTheBookBubbleAndANoteGoesToTheNotes) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    // "The ferry" in the opening room is a glossary word: the reader presses along its line.
    const toolkit::TextBlock* line = nullptr;
    std::vector<const toolkit::Element*> stack{Story().Document().Feeder().HostStackPanel()};
    while (!stack.empty() && !line) {
        const toolkit::Element* e = stack.back();
        stack.pop_back();
        if (const auto* t = dynamic_cast<const toolkit::TextBlock*>(e);
            t && t->Text().find(" ferry ") != std::string::npos)
            line = t;
        for (std::size_t i = 0; i < e->VisualChildCount(); ++i)
            if (e->VisualChild(i)) stack.push_back(e->VisualChild(i));
    }
    ASSERT_NE(line, nullptr);
    const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(*line);
    auto& bubble = Story().Book().WordDefBubble();
    bool shown = false;
    for (double x = r.X; x < r.X + r.Width && !shown; x += 4) {
        const toolkit::Point p{x, r.Y + r.Height / 2};
        app_.MouseMove(p);
        app_.MouseDown(p);
        shown = bubble.IsVisible();
        app_.MouseUp(p);
        EXPECT_FALSE(bubble.IsVisible());
    }
    EXPECT_TRUE(shown);

    Type("look *the rope is coiled");
    ASSERT_TRUE(ReachLine());
    EXPECT_THAT(Story().Book().NotesDialog().Text(), HasSubstr("the rope is coiled"));
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("<paragraph>&gt;look </paragraph>"));
}

// A press on any character of a story line shows a definition only on a glossary word, and then
// that word's own: each stretch of characters that shows one definition is a word (or, at a line's
// end or start, part of a phrase) of that definition's entry, with at most its trailing blank.
class HotZoneTest : public StoryTest {
protected:
    int words_ = 0, indented_ = 0;
    int covered_ = 0; // characters other than blanks that a press does not reach

    // Presses every character of every one-line text block under `root` that is on the surface.
    void CheckLinesUnder(const toolkit::Element& root) {
        std::vector<const toolkit::TextBlock*> lines;
        std::vector<const toolkit::Element*> stack{&root};
        while (!stack.empty()) {
            const toolkit::Element* e = stack.back();
            stack.pop_back();
            if (!e->IsVisible()) continue;
            if (const auto* t = dynamic_cast<const toolkit::TextBlock*>(e);
                t && t->Layout().Lines.size() == 1)
                lines.push_back(t);
            for (std::size_t i = 0; i < e->VisualChildCount(); ++i)
                if (e->VisualChild(i)) stack.push_back(e->VisualChild(i));
        }
        const toolkit::Size surface = app_.Backend().HostSize();
        for (const toolkit::TextBlock* line : lines) {
            const toolkit::Rect box = toolkit::headless::HeadlessApp::SurfaceBounds(*line);
            if (box.Width <= 0 || box.Y < 0 || box.Y + box.Height > surface.Height) continue;
            CheckStretches(line->Text(), PressEveryCharacter(*line));
        }
    }

private:
    // Each character as drawn: its text and the definition a press on its middle shows.
    std::vector<std::pair<std::string, std::string>> PressEveryCharacter(const toolkit::TextBlock& line) {
        auto& bubble = Story().Book().WordDefBubble();
        const toolkit::TextMetrics& metrics = app_.GetHost().Metrics();
        const toolkit::TextLine& drawn = line.Layout().Lines[0];
        // Positions in the line's own coordinates, mapped to the surface (the book is scaled to the
        // window).
        const toolkit::Matrix toSurface = line.LocalToSurface();
        std::vector<std::pair<std::string, std::string>> shown;
        double x = drawn.X;
        for (const toolkit::TextSpan& span : drawn.Spans) {
            for (std::size_t i = 0; i < span.Text.size();) {
                std::size_t n = 1;
                while (i + n < span.Text.size() &&
                       (static_cast<unsigned char>(span.Text[i + n]) & 0xC0) == 0x80)
                    ++n;
                const std::string c = span.Text.substr(i, n);
                const double w = metrics.Advance(span.SpanFont, c);
                const toolkit::Point p = toSurface.Transform({x + w / 2, drawn.Y + drawn.Height / 2});
                app_.MouseMove(p);
                // A character that another page covers, or that stands past the page's edge (a
                // trailing blank may), is not the line's to press.
                const bool reachable = app_.GetHost().HitTest(p) == &line;
                if (!reachable && c != " ") ++covered_;
                app_.MouseDown(p);
                shown.emplace_back(c, reachable && bubble.IsVisible() ? bubble.BubbleText().Text()
                                                                      : std::string());
                app_.MouseUp(p);
                x += w;
                i += n;
            }
        }
        return shown;
    }

    void CheckStretches(const std::string& text,
                        const std::vector<std::pair<std::string, std::string>>& shown) {
        const DocSystem::Glossary& glossary = *DocSystem::WordDef::Words();
        std::map<std::string, std::vector<std::string>> wordsOfDescription;
        for (const auto& word : glossary.WordDefs())
            wordsOfDescription[glossary.GetDescription(word.ID)].push_back(word.Word);
        for (std::size_t i = 0; i < shown.size();) {
            if (shown[i].second.empty()) {
                ++i;
                continue;
            }
            std::string stretch;
            std::size_t j = i;
            for (; j < shown.size() && shown[j].second == shown[i].second; ++j)
                stretch += shown[j].first;
            ++words_;
            if (text.starts_with("    ")) ++indented_;
            const auto& entry = wordsOfDescription[shown[i].second];
            std::string word = Helpers::Text::ToLowerAscii(stretch);
            while (!word.empty() && std::string_view(" ,.:;?!\"").find(word.back()) != std::string::npos)
                word.pop_back();
            if (!word.empty() && word.front() == '"') word.erase(0, 1);
            const bool atEdge = i == 0 || j == shown.size() || j + 1 == shown.size();
            const bool isWord = std::any_of(entry.begin(), entry.end(), [&](const std::string& w) {
                return w == word ||
                       (atEdge && w.find(' ') != std::string::npos && w.find(word) != std::string::npos);
            });
            EXPECT_TRUE(isWord) << "a press on \"" << stretch << "\" in \"" << text
                                << "\" shows the definition of "
                                << (entry.empty() ? std::string("nothing") : entry.front());
            i = j;
        }
    }
};

// On the story page and on the history pages (the prologue's lines beside its picture among them).
TEST_F(HotZoneTest, TheGlossaryHotZoneLiesOnTheDrawnWordOnEveryLine) {
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    Type("x notice");
    ASSERT_TRUE(ReachLine());
    CheckLinesUnder(*Story().Document().Feeder().HostStackPanel());
    const int storyWords = words_;
    // Back to the first history spread, where the prologue stands beside its picture.
    for (int i = 0; i < 10 && Current::Game::LeftPageIndex > 4; ++i) {
        app_.Key(toolkit::Keys::PageUp);
        Settle(500);
    }
    for (const auto& page : Story().Book().Pages())
        if (page->PageID() == "BackPage" && page->IsVisible() && page->PageScrollViewer().Content() &&
            (page->BookPageIndex == Current::Game::LeftPageIndex ||
             page->BookPageIndex == Current::Game::RightPageIndex))
            CheckLinesUnder(*page->PageScrollViewer().Content());
    EXPECT_GT(storyWords, 0);
    EXPECT_EQ(covered_, 0) << "nothing lies over the lines of these pages";
    EXPECT_GT(words_, storyWords) << "the history spread holds glossary words";
    EXPECT_GT(indented_, 0) << "an indented line holds a glossary word";
}

// The same on every turn of a walk through the first rooms, in the reader's own larger bold font and in
// a window of another size (another scale of the book): the hot zones follow the font and the scale.
TEST_F(HotZoneTest, TheGlossaryHotZoneFollowsTheReadersFontAndTheBooksScale) {
    Storage::Settings::Set("FontText", "|Georgia|17|#FF333333|1|0");
    Storage::Settings::Unload();
    app_.Resize({1180, 760});
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    for (const char* command : {"look", "talk to ferryman", "ask ferryman about lighthouse", "goodbye",
                                "north", "x notice", "look", "south", "east", "x plate"}) {
        SCOPED_TRACE(command);
        Type(command);
        ASSERT_TRUE(ReachLine());
        CheckLinesUnder(*Story().Document().Feeder().HostStackPanel());
    }
    EXPECT_GT(words_, 0);
    EXPECT_GT(indented_, 0) << "an indented line holds a glossary word";
}

} // namespace
} // namespace Morvanel::UI::Testing
