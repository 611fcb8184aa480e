/*
 * Exercises ContentsDispatch with two real Confirm dialogs, a book that writes down the calls it
 * gets, and the fixture's host page, which counts resets. Choices enter through Dispatch, the
 * bookmark clicks or the restart and quit methods, dialog answers through ConfirmAnswer, and the
 * story's progress through StoryInput. The first tests follow whole scenarios; the later ones walk
 * a table of every state and input, checking both the bare RestartFlow transition and the dispatch
 * that carries it out. Current::Game and Settings are static state shared with the code under
 * test, so the tests set the flags they depend on before acting.
 */
#include "Controls/TableOfContent/ContentsDispatch.h"

#include "Current/StoryHandle.h"
#include "TocFixture.h"
#include "toolkit/core/Grid.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <vector>

namespace TocTests {
namespace {

using Controls::Confirm;
using Controls::ContentsDispatch;
using Controls::FlowInput;
using Controls::FlowOutcome;
using Controls::FlowState;
using Controls::MorvanelBookPage;
using Action = TableOfContentAction;
using Calls = std::vector<std::string>;

// The book as the dispatch sees it: every call written down.
class TestBook : public Controls::ContentsHost {
public:
    void GoTo(std::string_view pageId) override { calls.push_back("GoTo " + std::string(pageId)); }
    void Input(const std::string& line) override { calls.push_back("Input " + line); }
    void ShowManual() override { calls.push_back("ShowManual"); }
    void ShowStoryAidHints() override { calls.push_back("ShowStoryAidHints"); }
    // The two spellings let a test tell a plain opening of the form from one that carries the
    // reader's choices along.
    void ShowSettings(const SettingsChoices& carried) override {
        calls.push_back(carried.Empty() ? "ShowSettings" : "ShowSettings with choices");
    }
    void StoreSettings(const SettingsChoices& choices) override {
        calls.push_back("StoreSettings");
        stored.push_back(choices);
    }
    void ShowSettingsAgain(const SettingsChoices& choices) override {
        calls.push_back("ShowSettingsAgain");
        shownAgain.push_back(choices);
    }
    void ShowBookmarks() override { calls.push_back("ShowBookmarks"); }
    void RefreshContents() override { calls.push_back("RefreshContents"); }
    MorvanelBookPage* MiscPageLeft() override { return left; }
    MorvanelBookPage* MiscPageRight() override { return right; }

    Calls calls;
    std::vector<SettingsChoices> stored, shownAgain;
    // Made-up addresses that serve as identities: the hook test compares them to see that each
    // page lands in the right argument. They point at no object and must not be dereferenced.
    MorvanelBookPage* left = reinterpret_cast<MorvanelBookPage*>(0x10);
    MorvanelBookPage* right = reinterpret_cast<MorvanelBookPage*>(0x20);
};

// A game whose hooks take the map choice, as this game's do.
class MapHandle : public StoryHandle {
public:
    bool TocSelect(TocArgs& args) override {
        // Kept as a copy, so a test can look at the arguments after the call has returned.
        // Declined choices are recorded too, since this runs before the decision.
        seen.push_back(args);
        return args.TocItem == Action::Map;
    }
    std::vector<TocArgs> seen;
};

// The settings form's choices: the text size changed to `size`.
UserSettings::Choices TextSize(double size) {
    UserSettings::Choices choices;
    choices.Text = UserSettings::FontDef("Georgia", size, "#FF333333", false);
    return choices;
}

class ContentsDispatchTest : public TocFixture {
protected:
    // Answer clicks at screen positions, so both dialogs must be part of the shown tree and have
    // gone through a layout before a test starts.
    void SetUp() override {
        TocFixture::SetUp();
        auto root = std::make_shared<toolkit::Grid>();
        root->Children().Add(confirmQuit_);
        root->Children().Add(confirmSave_);
        app_.Show(root);
        app_.RunPending();
    }
    // Answers as the reader would, with a click on the middle of the button: one at X 100 with
    // width 80 is hit at X 140. The pending work runs first so that a dialog just opened has its
    // bounds, and again afterwards so that the click's effects are in place on return. If the
    // dialog is not up, the assertion leaves this helper but not the calling test.
    void Answer(Confirm& dialog, bool ok) {
        ASSERT_TRUE(dialog.IsShown());
        app_.RunPending();
        auto& button = ok ? dialog.OKButton() : dialog.CancelButton();
        const auto r = toolkit::headless::HeadlessApp::SurfaceBounds(button);
        app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
        app_.RunPending();
    }
    // A story that runs and has taken lines: a restart asks first.
    void PlayALine() {
        Current::Game::IsStoryRunning = true;
        Current::Game::IsStoryChanged = true;
    }
    const std::vector<std::string>& WindowCalls() { return app_.Backend().WindowCalls(); }

    std::shared_ptr<Confirm> confirmQuit_ = std::make_shared<Confirm>();
    std::shared_ptr<Confirm> confirmSave_ = std::make_shared<Confirm>();
    TestBook book_;
    // Declared last because it is built from the book and both dialogs: members are constructed in
    // declaration order and destroyed in reverse, so those three exist for the dispatch's whole
    // life.
    ContentsDispatch dispatch_{book_, *confirmQuit_, *confirmSave_};
};

TEST_F(ContentsDispatchTest, EachChoiceOfTheTable) {
    Current::Game::IsStoryRunning = true;
    hostPage_->HasResetStory = false;
    struct Case {
        Action action;
        Calls calls;
    };
    // Each row lists the complete calls in order, so an extra call fails as well as a missing one.
    // Hints opens the hints before turning to the story page, Map does nothing when no story hook
    // takes it, and 42, outside the named actions, is ignored.
    const Case cases[] = {
        {Action::Introduction, {"ShowManual"}},
        {Action::ContinueGame, {"GoTo Story"}},
        {Action::SaveGame, {"Input save"}},
        {Action::RestoreGame, {"Input restore"}},
        {Action::Transcript, {}},
        {Action::Map, {}},
        {Action::Hints, {"ShowStoryAidHints", "GoTo Story"}},
        {Action::Settings, {"ShowSettings"}},
        {static_cast<Action>(42), {}},
    };
    for (const Case& c : cases) {
        book_.calls.clear();
        dispatch_.Dispatch(c.action);
        EXPECT_EQ(book_.calls, c.calls) << static_cast<int>(c.action);
    }
    // Quit stands apart from the table because its effect is an open dialog and not a call on the
    // book.
    dispatch_.Dispatch(Action::Quit);
    EXPECT_TRUE(confirmQuit_->IsShown());
}

TEST_F(ContentsDispatchTest, AChoiceTheStoryHooksHandleDoesNothingMore) {
    auto handle = std::make_shared<MapHandle>();
    Current::Game::StoryHandle = handle;
    Current::Game::IsStoryRunning = true;
    dispatch_.Dispatch(Action::Map);
    dispatch_.Dispatch(Action::ContinueGame);
    EXPECT_EQ(book_.calls, (Calls{"GoTo Story"}));
    // Two entries show that the hook was also asked about ContinueGame; it returned false there,
    // so the dispatch went on to turn the page. The size is asserted because the next line indexes
    // the vector.
    ASSERT_EQ(handle->seen.size(), 2u);
    const auto& args = handle->seen[0];
    EXPECT_EQ(args.TocItem, Action::Map);
    EXPECT_EQ(args.LeftPage, book_.left);
    EXPECT_EQ(args.RightPage, book_.right);
    EXPECT_TRUE(args.GoDirectly);
    EXPECT_FALSE(args.GoToItem);
    EXPECT_FALSE(args.IsItemHandled);
}

TEST_F(ContentsDispatchTest, BookmarksTurnToTheContentsAndTypeLoadAndSave) {
    dispatch_.BookmarkTOCClick();
    dispatch_.BookmarkLoadClick();
    dispatch_.BookmarkSaveClick();
    EXPECT_EQ(book_.calls, (Calls{"GoTo TOC", "Input restore", "Input save"}));
}

// With no story running, a new game starts inside the loaded page: no question, no host page reset
// and no restart flag. The page limit set to 3 must be lifted to 999999, and the contents are
// refreshed before the book turns.
TEST_F(ContentsDispatchTest, StartingBeforeAnyLineStartsTheStoryAtOnce) {
    Current::Game::MaxPageIndex = 3;
    dispatch_.Dispatch(Action::StartNewGame);
    EXPECT_FALSE(confirmSave_->IsShown());
    EXPECT_EQ(book_.calls, (Calls{"RefreshContents", "GoTo BackPage", "ShowBookmarks"}));
    EXPECT_EQ(Current::Game::GameMode, GameModes::Story);
    EXPECT_EQ(Current::Game::MaxPageIndex, 999999);
    EXPECT_TRUE(Current::Game::IsStoryRunning);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
    EXPECT_FALSE(Settings::IsRestartingGame());
}

// A story that runs but has taken no lines has nothing worth saving, so the question is skipped.
// Unlike a first start, it still goes through the host page's reset with the restart flag stored.
TEST_F(ContentsDispatchTest, RestartWithoutLinesResetsTheHostPageAtOnce) {
    Current::Game::IsStoryRunning = true;
    dispatch_.RestartGameInit();
    EXPECT_FALSE(confirmSave_->IsShown());
    EXPECT_EQ(hostPage_->ResetCalls, 1);
    EXPECT_TRUE(Settings::IsRestartingGame());
}

TEST_F(ContentsDispatchTest, NoToSaveFirstStoresTheFlagAndResetsTheHostPage) {
    PlayALine();
    dispatch_.Dispatch(Action::StartNewGame);
    EXPECT_TRUE(confirmSave_->IsShown());
    // Opening the question already moves the game into Restart mode, while the reset itself waits
    // for the answer.
    EXPECT_EQ(Current::Game::GameMode, GameModes::Restart);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
    Answer(*confirmSave_, false);
    EXPECT_FALSE(confirmSave_->IsShown());
    EXPECT_EQ(hostPage_->ResetCalls, 1);
    EXPECT_TRUE(Settings::IsRestartingGame());
    // "No" must not type a save command into the story on the way to the reset.
    EXPECT_TRUE(book_.calls.empty());
}

// The steps are Asking, "Yes" to SaveWanted, a line request to Saving, and SaveStored to
// Restarting. The save can be typed only when the story asks for a line, and the reset would end
// the story, so it has to wait for the report that the save is stored.
TEST_F(ContentsDispatchTest, YesToSaveFirstRestartsOnlyOnceTheSaveIsStored) {
    PlayALine();
    dispatch_.RestartGameInit();
    Answer(*confirmSave_, true);
    EXPECT_TRUE(book_.calls.empty()) << "the save goes with the story's next line request";
    EXPECT_EQ(dispatch_.StoryInput(FlowInput::LineRequest), FlowOutcome::SendSave);
    EXPECT_EQ(book_.calls, (Calls{"Input save"}));
    EXPECT_EQ(hostPage_->ResetCalls, 0) << "the save comes first";
    EXPECT_EQ(Current::Game::GameMode, GameModes::Restart);
    // The story is now working on the save command; this input leaves the flow in Saving.
    dispatch_.StoryInput(FlowInput::TurnComputing);
    dispatch_.StoryInput(FlowInput::SaveStored);
    EXPECT_EQ(hostPage_->ResetCalls, 1);
    EXPECT_TRUE(Settings::IsRestartingGame());
    EXPECT_EQ(Current::Game::GameMode, GameModes::ExecuteRestart);
    // Both inputs arrive while Restarting, where they must change nothing: a second SaveStored may
    // not reset again, and a line request may not send another save.
    dispatch_.StoryInput(FlowInput::SaveStored);
    dispatch_.StoryInput(FlowInput::LineRequest);
    EXPECT_EQ(hostPage_->ResetCalls, 1) << "one save, one restart";
    EXPECT_EQ(book_.calls, (Calls{"Input save"})) << "nothing answered for the reader while the page reloads";
}

// "Yes" while the story already waits for a line (the reader typed "restart", or left the command line
// for the contents page): the save goes at once.
TEST_F(ContentsDispatchTest, YesAtALineRequestSavesAtOnce) {
    PlayALine();
    // In Idle this request has no outcome of its own, yet the dispatch has to remember that the
    // story is waiting. Otherwise the later "Yes" would wait for a line request that has already
    // come.
    dispatch_.StoryInput(FlowInput::LineRequest);
    dispatch_.RestartGameInit();
    Answer(*confirmSave_, true);
    EXPECT_EQ(book_.calls, (Calls{"Input save"}));
    EXPECT_EQ(dispatch_.State(), FlowState::Saving);
}

// The reader cancelled the save dialog, or the store refused the save: the game they wanted to keep
// goes on, and a later save restarts nothing.
TEST_F(ContentsDispatchTest, ASaveNotStoredGivesTheRunningGameBack) {
    PlayALine();
    dispatch_.RestartGameInit();
    Answer(*confirmSave_, true);
    // A key request wants a single key, so typing "save" into it would be wrong; the flow stays in
    // SaveWanted until a line is asked for.
    dispatch_.StoryInput(FlowInput::KeyRequest);
    EXPECT_TRUE(book_.calls.empty()) << "a key request does not take the save";
    dispatch_.StoryInput(FlowInput::LineRequest);
    dispatch_.StoryInput(FlowInput::SaveNotStored);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
    EXPECT_FALSE(Settings::IsRestartingGame());
    EXPECT_EQ(Current::Game::GameMode, GameModes::Story);
    EXPECT_EQ(dispatch_.State(), FlowState::Idle);
    // Stands for a save the reader makes later on their own. The flow is back in Idle, so the
    // report must not set off the abandoned restart.
    dispatch_.StoryInput(FlowInput::SaveStored);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
}

// Both ways to the reset, straight after "No" and after a stored save, end at a host page that has
// no reset function. The dispatch must then come back to Idle and Story mode with the restart flag
// cleared; staying in Restarting would leave it ignoring new restarts and quits. The second round
// runs on the same dispatch, so it also shows that the first one left it usable.
TEST_F(ContentsDispatchTest, WithoutAResetFunctionTheStoryGoesOn) {
    hostPage_->HasResetStory = false;
    for (const bool saveFirst : {false, true}) {
        PlayALine();
        dispatch_.RestartGameInit();
        Answer(*confirmSave_, saveFirst);
        if (saveFirst) {
            dispatch_.StoryInput(FlowInput::LineRequest);
            dispatch_.StoryInput(FlowInput::SaveStored);
        }
        EXPECT_EQ(Current::Game::GameMode, GameModes::Story) << "save first: " << saveFirst;
        EXPECT_FALSE(Settings::IsRestartingGame()) << "save first: " << saveFirst;
        EXPECT_EQ(dispatch_.State(), FlowState::Idle);
    }
}

TEST_F(ContentsDispatchTest, ASaveEndingAfterTheStoryTookTheGameBackRestartsNothing) {
    PlayALine();
    dispatch_.RestartGameInit();
    Answer(*confirmSave_, true);
    dispatch_.StoryInput(FlowInput::LineRequest);
    // The story took "save" without saving and asks for its next line.
    dispatch_.StoryInput(FlowInput::TurnComputing);
    // A second line request while Saving means the save command's turn is over without a report
    // that it was stored. The flow gives the game back at this point, so the SaveStored below
    // finds it in Idle.
    dispatch_.StoryInput(FlowInput::LineRequest);
    EXPECT_EQ(dispatch_.State(), FlowState::Idle);
    dispatch_.StoryInput(FlowInput::SaveStored);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
}

// The settings form's restart: the preferences are stored only when the reset goes ahead, and a
// running game the reader has played is offered to be saved first, as for a restart; a save not
// stored shows the form again with the reader's choices.
TEST_F(ContentsDispatchTest, SettingsRestartAsksForARunningGameFirst) {
    struct Case {
        const char* name;
        bool running, played;
        std::optional<bool> saveFirst; // the answer to "Save Game?", none when it is not asked
        // What the story reports after the save command; none in the rows where no save is sent.
        std::optional<FlowInput> save;
        Calls calls;
    };
    const Case cases[] = {
        {"no story running", false, false, std::nullopt, std::nullopt, {"StoreSettings"}},
        {"running, nothing played", true, false, std::nullopt, std::nullopt, {"StoreSettings"}},
        {"played, not saved", true, true, false, std::nullopt, {"StoreSettings"}},
        {"played, saved", true, true, true, FlowInput::SaveStored, {"Input save", "StoreSettings"}},
        {"played, save not stored",
         true,
         true,
         true,
         FlowInput::SaveNotStored,
         {"Input save", "ShowSettingsAgain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the counters and the call list start afresh each time.
        // The dispatch itself is not rebuilt and has to be back in Idle after each row.
        hostPage_->ResetCalls = 0;
        book_.calls.clear();
        Current::Game::IsStoryRunning = c.running;
        Current::Game::IsStoryChanged = c.played;
        dispatch_.RestartForSettings(TextSize(20));
        EXPECT_EQ(confirmSave_->IsShown(), c.saveFirst.has_value());
        if (c.saveFirst) Answer(*confirmSave_, *c.saveFirst);
        if (c.save) {
            dispatch_.StoryInput(FlowInput::LineRequest);
            EXPECT_EQ(book_.calls, (Calls{"Input save"})) << "the save comes first";
            dispatch_.StoryInput(FlowInput::TurnComputing);
            dispatch_.StoryInput(*c.save);
        }
        EXPECT_EQ(book_.calls, c.calls);
        // Every row expects at least one call, so back() is valid. The last call tells the two
        // endings apart: StoreSettings goes with exactly one reset, ShowSettingsAgain with none.
        const bool stored = c.calls.back() == "StoreSettings";
        EXPECT_EQ(hostPage_->ResetCalls, stored ? 1 : 0);
        // Here a settings restart differs from RestartGameInit, which leaves this flag set after
        // its reset.
        EXPECT_FALSE(Settings::IsRestartingGame()) << "the cover waits for the reader after a settings reset";
        // The headless page does not reload: a new run would start here.
        if (stored) dispatch_.StoryInput(FlowInput::StillRunning);
        EXPECT_EQ(dispatch_.State(), FlowState::Idle);
        EXPECT_EQ(Current::Game::GameMode, GameModes::Story);
    }
}

TEST_F(ContentsDispatchTest, QuitAnswers) {
    struct Case {
        bool ok;
        bool closeWindow;
        std::string url;
        Calls windowCalls;
        std::string navigatedTo;
    };
    // "Cancel" does nothing. After "OK", closing the window wins over an address when both are
    // set, and an https address is opened in place of the quitStory call. An empty address falls
    // back to quitStory, while text without a scheme or with a javascript: scheme leads to
    // neither.
    const Case cases[] = {
        {false, false, "", {}, ""},
        {true, false, "", {"quitStory"}, ""},
        {true, true, "https://maker.example/", {"quitStory"}, ""},
        {true, false, "https://maker.example/", {}, "https://maker.example/"},
        {true, false, "maker.example", {}, ""},
        {true, false, "javascript:alert(1)", {}, ""},
    };
    for (const Case& c : cases) {
        Settings::CloseWindowOnQuit = c.closeWindow;
        Settings::QuitUrl = c.url;
        // The backend's logs keep growing through the loop, so each row notes their lengths first
        // and then looks only at what was added. With one earlier quitStory, the slice starts at
        // index 1.
        const auto calls = WindowCalls().size();
        const auto navigations = app_.Backend().Navigations().size();
        dispatch_.QuitGameInit();
        Answer(*confirmQuit_, c.ok);
        const Calls made(WindowCalls().begin() + static_cast<long>(calls), WindowCalls().end());
        EXPECT_EQ(made, c.windowCalls) << c.url;
        if (c.navigatedTo.empty()) {
            EXPECT_EQ(app_.Backend().Navigations().size(), navigations) << c.url;
        } else {
            ASSERT_EQ(app_.Backend().Navigations().size(), navigations + 1) << c.url;
            EXPECT_EQ(app_.Backend().Navigations().back().Url, c.navigatedTo);
            // "_self" opens the address in place of the current page and not in a new window.
            EXPECT_EQ(app_.Backend().Navigations().back().Target, "_self");
        }
    }
}

// Every input in every state of the restart and quit flows, carried out on the dispatch (a settings
// restart, so that giving the game back shows the form again): the state it leads to, the game's
// mode then, and what the reader sees happen.
struct FlowCell {
    FlowState State;
    FlowInput Input;
    FlowState Next;
    FlowOutcome Outcome;
};

// Indexed by the enum's value, so the names must stand in the order of FlowState. A new state
// needs its name at the matching position. The names also become part of the test names, which
// allow only letters, digits and underscores.
const char* Name(FlowState s) {
    static const char* names[] = {"Idle", "AskingQuit", "Asking", "SaveWanted", "Saving", "Restarting"};
    return names[static_cast<int>(s)];
}
// The order of FlowInput applies here in the same way.
const char* Name(FlowInput i) {
    static const char* names[] = {"Restart",       "Quit",         "Yes",           "No",
                                  "LineRequest",   "KeyRequest",   "TurnComputing", "SaveStored",
                                  "SaveNotStored", "StillRunning", "StoryEnded"};
    return names[static_cast<int>(i)];
}

using S = FlowState;
using I = FlowInput;
using O = FlowOutcome;

// Six states by eleven inputs give 66 rows, with the unchanged cells written out too. Quit is
// accepted while a restart still waits for its line request, which drops that restart, but is
// ignored once the save is under way. If the story ends during the save question, the flow goes
// straight to the reset, since nothing is left to save; if it ends later, in SaveWanted or Saving,
// the restart is given up. Restarting is left only through StillRunning.
const FlowCell FlowCells[] = {
    {S::Idle, I::Restart, S::Asking, O::AskSave},
    {S::Idle, I::Quit, S::AskingQuit, O::AskQuit},
    {S::Idle, I::Yes, S::Idle, O::None},
    {S::Idle, I::No, S::Idle, O::None},
    {S::Idle, I::LineRequest, S::Idle, O::None},
    {S::Idle, I::KeyRequest, S::Idle, O::None},
    {S::Idle, I::TurnComputing, S::Idle, O::None},
    {S::Idle, I::SaveStored, S::Idle, O::None},
    {S::Idle, I::SaveNotStored, S::Idle, O::None},
    {S::Idle, I::StillRunning, S::Idle, O::None},
    {S::Idle, I::StoryEnded, S::Idle, O::None},

    {S::AskingQuit, I::Restart, S::AskingQuit, O::None},
    {S::AskingQuit, I::Quit, S::AskingQuit, O::None},
    {S::AskingQuit, I::Yes, S::Idle, O::Quit},
    {S::AskingQuit, I::No, S::Idle, O::GiveBack},
    {S::AskingQuit, I::LineRequest, S::AskingQuit, O::None},
    {S::AskingQuit, I::KeyRequest, S::AskingQuit, O::None},
    {S::AskingQuit, I::TurnComputing, S::AskingQuit, O::None},
    {S::AskingQuit, I::SaveStored, S::AskingQuit, O::None},
    {S::AskingQuit, I::SaveNotStored, S::AskingQuit, O::None},
    {S::AskingQuit, I::StillRunning, S::AskingQuit, O::None},
    {S::AskingQuit, I::StoryEnded, S::AskingQuit, O::None},

    {S::Asking, I::Restart, S::Asking, O::None},
    {S::Asking, I::Quit, S::Asking, O::None},
    {S::Asking, I::Yes, S::SaveWanted, O::Wait},
    {S::Asking, I::No, S::Restarting, O::Reset},
    {S::Asking, I::LineRequest, S::Asking, O::None},
    {S::Asking, I::KeyRequest, S::Asking, O::None},
    {S::Asking, I::TurnComputing, S::Asking, O::None},
    {S::Asking, I::SaveStored, S::Asking, O::None},
    {S::Asking, I::SaveNotStored, S::Asking, O::None},
    {S::Asking, I::StillRunning, S::Asking, O::None},
    {S::Asking, I::StoryEnded, S::Restarting, O::Reset},

    {S::SaveWanted, I::Restart, S::SaveWanted, O::None},
    {S::SaveWanted, I::Quit, S::AskingQuit, O::AskQuit},
    {S::SaveWanted, I::Yes, S::SaveWanted, O::None},
    {S::SaveWanted, I::No, S::SaveWanted, O::None},
    {S::SaveWanted, I::LineRequest, S::Saving, O::SendSave},
    {S::SaveWanted, I::KeyRequest, S::SaveWanted, O::None},
    {S::SaveWanted, I::TurnComputing, S::SaveWanted, O::None},
    {S::SaveWanted, I::SaveStored, S::SaveWanted, O::None},
    {S::SaveWanted, I::SaveNotStored, S::SaveWanted, O::None},
    {S::SaveWanted, I::StillRunning, S::SaveWanted, O::None},
    {S::SaveWanted, I::StoryEnded, S::Idle, O::GiveBack},

    {S::Saving, I::Restart, S::Saving, O::None},
    {S::Saving, I::Quit, S::Saving, O::None},
    {S::Saving, I::Yes, S::Saving, O::None},
    {S::Saving, I::No, S::Saving, O::None},
    {S::Saving, I::LineRequest, S::Idle, O::GiveBack},
    {S::Saving, I::KeyRequest, S::Idle, O::GiveBack},
    {S::Saving, I::TurnComputing, S::Saving, O::None},
    {S::Saving, I::SaveStored, S::Restarting, O::Reset},
    {S::Saving, I::SaveNotStored, S::Idle, O::GiveBack},
    {S::Saving, I::StillRunning, S::Saving, O::None},
    {S::Saving, I::StoryEnded, S::Idle, O::GiveBack},

    {S::Restarting, I::Restart, S::Restarting, O::None},
    {S::Restarting, I::Quit, S::Restarting, O::None},
    {S::Restarting, I::Yes, S::Restarting, O::None},
    {S::Restarting, I::No, S::Restarting, O::None},
    {S::Restarting, I::LineRequest, S::Restarting, O::None},
    {S::Restarting, I::KeyRequest, S::Restarting, O::None},
    {S::Restarting, I::TurnComputing, S::Restarting, O::None},
    {S::Restarting, I::SaveStored, S::Restarting, O::None},
    {S::Restarting, I::SaveNotStored, S::Restarting, O::None},
    {S::Restarting, I::StillRunning, S::Idle, O::None},
    {S::Restarting, I::StoryEnded, S::Restarting, O::None},
};

// GoogleTest prints a failing parameter with this operator; without it the cell would appear as
// raw bytes. It has to stay in the namespace of FlowCell to be found.
std::ostream& operator<<(std::ostream& out, const FlowCell& c) {
    return out << Name(c.State) << " x " << Name(c.Input);
}

// Serves the table tests, which get a cell from GetParam, and also a plain TEST_F further down,
// which has no parameter. The helpers therefore take their state or input as arguments and do not
// call GetParam themselves.
class RestartFlowTest : public ContentsDispatchTest, public ::testing::WithParamInterface<FlowCell> {
protected:
    // Reaches a state by the calls that lead there in use, not by setting it. The settings restart
    // is chosen because its choices make the outcomes visible: a reset stores them and a
    // given-back game shows them again. Where one state builds on another the method calls itself;
    // PlayALine then runs twice, which only sets the same two flags again.
    void Enter(FlowState state) {
        PlayALine();
        switch (state) {
        case S::Idle:
            break;
        case S::AskingQuit:
            // Quitting instead of the settings restart that waits for its save.
            Enter(S::SaveWanted);
            dispatch_.QuitGameInit();
            break;
        case S::Asking:
            dispatch_.RestartForSettings(TextSize(20));
            break;
        case S::SaveWanted:
            dispatch_.RestartForSettings(TextSize(20));
            Answer(*confirmSave_, true);
            break;
        case S::Saving:
            Enter(S::SaveWanted);
            dispatch_.StoryInput(I::LineRequest);
            // Leaves the flow in Saving with the story busy on the save, so that a line request
            // applied next counts as a new one.
            dispatch_.StoryInput(I::TurnComputing);
            break;
        case S::Restarting:
            dispatch_.RestartForSettings(TextSize(20));
            Answer(*confirmSave_, false);
            break;
        case S::Count:
            break;
        }
    }
    // An answer comes from the confirmation that is up (the save one when none is).
    void Answer(bool ok) {
        Confirm& dialog = confirmQuit_->IsShown() ? *confirmQuit_ : *confirmSave_;
        // Raises the event directly instead of clicking, so "Yes" and "No" can also be applied in
        // states where no dialog is up, such as Idle, and be seen to do nothing.
        dialog.ConfirmAnswer.Raise(dialog, {ok});
        app_.RunPending();
    }
    void Apply(FlowInput input) {
        switch (input) {
        case I::Restart:
            // Nothing changed in the form: the choices the flow carries go with the restart.
            dispatch_.RestartForSettings({});
            break;
        case I::Quit:
            dispatch_.QuitGameInit();
            break;
        case I::Yes:
        case I::No:
            Answer(input == I::Yes);
            break;
        // The remaining inputs all come from the story and go in unchanged.
        default:
            dispatch_.StoryInput(input);
            break;
        }
        app_.RunPending();
    }
    using ContentsDispatchTest::Answer;
};

TEST_P(RestartFlowTest, TheFlowAnswersAsTheTableSays) {
    const FlowCell cell = GetParam();
    // The bare transition is checked before the dispatch is touched, so a failure shows whether
    // the table of RestartFlow or the code acting on it is at fault.
    EXPECT_EQ(Controls::RestartFlow::Transition(cell.State, cell.Input).Next, cell.Next);
    EXPECT_EQ(Controls::RestartFlow::Transition(cell.State, cell.Input).Outcome, cell.Outcome);
    Enter(cell.State);
    // Compared by name so that a failure prints words and not enum numbers. It is an assertion
    // because the checks below mean nothing if the starting state was not reached.
    ASSERT_EQ(Name(dispatch_.State()), std::string(Name(cell.State)));
    // Getting into the state leaves traces of its own: entering Saving has already logged "Input
    // save". Snapshots taken here let the checks count just what the cell's input adds.
    const bool askingSave = confirmSave_->IsShown(), askingQuit = confirmQuit_->IsShown();
    const std::size_t calls = book_.calls.size(), windowCalls = WindowCalls().size();
    const int resets = hostPage_->ResetCalls;
    Apply(cell.Input);
    EXPECT_EQ(Name(dispatch_.State()), std::string(Name(cell.Next)));
    EXPECT_EQ(Current::Game::GameMode, Controls::RestartFlow::ModeOf(cell.Next));
    // What the reader sees happen.
    const Calls made(book_.calls.begin() + static_cast<long>(calls), book_.calls.end());
    const Calls quit(WindowCalls().begin() + static_cast<long>(windowCalls), WindowCalls().end());
    // A dialog counts only if it has newly opened. In Asking the save question is already up, so
    // Restart there must not pass for a second AskSave.
    EXPECT_EQ(!askingSave && confirmSave_->IsShown(), cell.Outcome == O::AskSave);
    EXPECT_EQ(!askingQuit && confirmQuit_->IsShown(), cell.Outcome == O::AskQuit);
    // Each comparison works both ways: the effect must appear with its outcome and must be absent
    // with all others. Saving with SaveStored, for example, needs StoreSettings and one more
    // reset, and must not show the form again.
    EXPECT_EQ(made == Calls{"Input save"}, cell.Outcome == O::SendSave);
    EXPECT_EQ(made == Calls{"StoreSettings"} && hostPage_->ResetCalls == resets + 1,
              cell.Outcome == O::Reset);
    EXPECT_EQ(made == Calls{"ShowSettingsAgain"}, cell.Outcome == O::GiveBack);
    EXPECT_EQ(quit == Calls{"quitStory"}, cell.Outcome == O::Quit);
    // Wait and None look alike to the reader: the restart has merely been noted, so neither the
    // book nor the host page may be touched.
    if (cell.Outcome == O::None || cell.Outcome == O::Wait) {
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(hostPage_->ResetCalls, resets);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStateAndInput, RestartFlowTest, ::testing::ValuesIn(FlowCells),
                         [](const ::testing::TestParamInfo<FlowCell>& info) {
                             // Gives names such as Saving_SaveStored. GoogleTest requires them to
                             // be unique, which holds as long as no pair of state and input is
                             // listed twice.
                             return std::string(Name(info.param.State)) + "_" + Name(info.param.Input);
                         });

// The story ends in the cell's state, then the cell's input comes: nothing waits for the story any
// more, no question about saving it is up, and the reader, having said "Cancel" to a quit question,
// can always start a new game.
TEST_P(RestartFlowTest, AfterTheStoryEndsEveryCellHasAWayOut) {
    const FlowCell cell = GetParam();
    Enter(cell.State);
    // From SaveWanted, for example, this leads to Idle with the settings shown again; from Asking
    // it leads to Restarting with them stored. The cell's input is then applied to whatever state
    // results.
    dispatch_.StoryInput(I::StoryEnded);
    Apply(cell.Input);
    EXPECT_NE(dispatch_.State(), S::SaveWanted);
    EXPECT_NE(dispatch_.State(), S::Saving);
    EXPECT_FALSE(confirmSave_->IsShown()) << "a story that ended cannot be saved";
    // A quit question outlives the story's end, because AskingQuit ignores StoryEnded. It is
    // declined here so that the flow is free for the restart below.
    if (confirmQuit_->IsShown()) Answer(*confirmQuit_, false);
    // In Restarting the reset has already been asked for and a further restart is ignored, so
    // there is nothing more to try.
    if (dispatch_.State() != S::Restarting) {
        const int resets = hostPage_->ResetCalls;
        dispatch_.RestartGameInit();
        // The reset must come at once, without a save question, since the story is over.
        EXPECT_EQ(hostPage_->ResetCalls, resets + 1);
        EXPECT_TRUE(Settings::IsRestartingGame());
    }
    EXPECT_EQ(Name(dispatch_.State()), std::string(Name(S::Restarting)));
    // What the settings restart carried was stored, or shown again to the reader.
    EXPECT_EQ(book_.stored.size() + book_.shownAgain.size(), cell.State == S::Idle ? 0u : 1u);
}

// Guards the hand-written table: the parameterised tests visit only the rows that exist, so a
// forgotten pair would go unnoticed without this walk over StateCount by InputCount.
TEST(RestartFlow, TheWalkCoversEveryCellOfTheTable) {
    for (std::size_t s = 0; s < Controls::RestartFlow::StateCount; ++s)
        for (std::size_t i = 0; i < Controls::RestartFlow::InputCount; ++i) {
            const auto state = static_cast<FlowState>(s);
            const auto input = static_cast<FlowInput>(i);
            EXPECT_TRUE(std::any_of(std::begin(FlowCells), std::end(FlowCells),
                                    [&](const FlowCell& c) { return c.State == state && c.Input == input; }))
                << Name(state) << " x " << Name(input);
        }
}

// The restart that waited at a key request: the story's keys go on being the reader's, and its next
// line request carries the save; whatever the story asks while the page reloads is not answered.
TEST_F(RestartFlowTest, AKeyRequestKeepsTheSaveForTheNextLine) {
    PlayALine();
    // Unlike a pending line request, a key request that came before the restart must not let "Yes"
    // send the save at once.
    dispatch_.StoryInput(I::KeyRequest);
    dispatch_.RestartGameInit();
    // This form, which clicks the given dialog, is reachable only through the using-declaration in
    // the fixture; the fixture's own Answer(bool) would otherwise hide it.
    Answer(*confirmSave_, true);
    EXPECT_EQ(dispatch_.StoryInput(I::KeyRequest), O::None);
    EXPECT_EQ(dispatch_.StoryInput(I::TurnComputing), O::None);
    EXPECT_TRUE(book_.calls.empty());
    EXPECT_EQ(dispatch_.StoryInput(I::LineRequest), O::SendSave);
    dispatch_.StoryInput(I::TurnComputing);
    EXPECT_EQ(dispatch_.StoryInput(I::SaveStored), O::Reset);
    EXPECT_TRUE(Settings::IsRestartingGame());
    // The story may ask for one more line before the page is gone. Answering it would type into a
    // game that is being discarded, so the call list must still hold the single save.
    EXPECT_EQ(dispatch_.StoryInput(I::LineRequest), O::None);
    EXPECT_EQ(book_.calls, (Calls{"Input save"}));
}

} // namespace
} // namespace TocTests
