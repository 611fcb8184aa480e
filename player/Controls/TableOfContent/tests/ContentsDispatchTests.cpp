#include "Controls/TableOfContent/ContentsDispatch.h"

#include "Current/StoryHandle.h"
#include "TocFixture.h"
#include "toolkit/core/Grid.h"

#include <optional>
#include <vector>

namespace TocTests {
namespace {

using Controls::Confirm;
using Controls::ContentsDispatch;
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
    void ShowSettings() override { calls.push_back("ShowSettings"); }
    void ShowBookmarks() override { calls.push_back("ShowBookmarks"); }
    void RefreshContents() override { calls.push_back("RefreshContents"); }
    MorvanelBookPage* MiscPageLeft() override { return left; }
    MorvanelBookPage* MiscPageRight() override { return right; }

    Calls calls;
    MorvanelBookPage* left = reinterpret_cast<MorvanelBookPage*>(0x10);
    MorvanelBookPage* right = reinterpret_cast<MorvanelBookPage*>(0x20);
};

// A game whose hooks take the map choice, as this game's do.
class MapHandle : public StoryHandle {
public:
    bool TocSelect(TocArgs& args) override {
        seen.push_back(args);
        return args.TocItem == Action::Map;
    }
    std::vector<TocArgs> seen;
};

class ContentsDispatchTest : public TocFixture {
protected:
    void SetUp() override {
        TocFixture::SetUp();
        auto root = std::make_shared<toolkit::Grid>();
        root->Children().Add(confirmQuit_);
        root->Children().Add(confirmSave_);
        app_.Show(root);
        app_.RunPending();
    }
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
    ContentsDispatch dispatch_{book_, *confirmQuit_, *confirmSave_};
};

TEST_F(ContentsDispatchTest, EachChoiceOfTheTable) {
    Current::Game::IsStoryRunning = true;
    hostPage_->HasResetStory = false;
    struct Case {
        Action action;
        Calls calls;
    };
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
    EXPECT_EQ(Current::Game::GameMode, GameModes::Restart);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
    Answer(*confirmSave_, false);
    EXPECT_FALSE(confirmSave_->IsShown());
    EXPECT_EQ(hostPage_->ResetCalls, 1);
    EXPECT_TRUE(Settings::IsRestartingGame());
    EXPECT_TRUE(book_.calls.empty());
}

TEST_F(ContentsDispatchTest, YesToSaveFirstRestartsOnlyOnceTheSaveIsStored) {
    PlayALine();
    dispatch_.RestartGameInit();
    Answer(*confirmSave_, true);
    EXPECT_EQ(book_.calls, (Calls{"Input save"}));
    EXPECT_EQ(hostPage_->ResetCalls, 0) << "the save comes first";
    EXPECT_TRUE(dispatch_.IsRestartWaitingForSave());
    EXPECT_EQ(Current::Game::GameMode, GameModes::Restart);
    dispatch_.SaveCompleted(ContentsDispatch::SaveResult::Stored);
    EXPECT_EQ(hostPage_->ResetCalls, 1);
    EXPECT_TRUE(Settings::IsRestartingGame());
    EXPECT_FALSE(dispatch_.IsRestartWaitingForSave());
    dispatch_.SaveCompleted(ContentsDispatch::SaveResult::Stored);
    EXPECT_EQ(hostPage_->ResetCalls, 1) << "one save, one restart";
}

// The reader cancelled the save dialog, or the store refused the save: the game they wanted to keep
// goes on, and a later save restarts nothing.
TEST_F(ContentsDispatchTest, ASaveNotStoredGivesTheRunningGameBack) {
    PlayALine();
    dispatch_.RestartGameInit();
    Answer(*confirmSave_, true);
    dispatch_.SaveCompleted(ContentsDispatch::SaveResult::NotStored);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
    EXPECT_FALSE(Settings::IsRestartingGame());
    EXPECT_EQ(Current::Game::GameMode, GameModes::Story);
    EXPECT_FALSE(dispatch_.IsRestartWaitingForSave());
    dispatch_.SaveCompleted(ContentsDispatch::SaveResult::Stored);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
}

TEST_F(ContentsDispatchTest, WithoutAResetFunctionTheStoryGoesOn) {
    hostPage_->HasResetStory = false;
    for (const bool saveFirst : {false, true}) {
        PlayALine();
        dispatch_.RestartGameInit();
        Answer(*confirmSave_, saveFirst);
        if (saveFirst) dispatch_.SaveCompleted(ContentsDispatch::SaveResult::Stored);
        EXPECT_EQ(Current::Game::GameMode, GameModes::Story) << "save first: " << saveFirst;
        EXPECT_FALSE(Settings::IsRestartingGame()) << "save first: " << saveFirst;
        EXPECT_FALSE(dispatch_.IsRestartWaitingForSave());
    }
}

TEST_F(ContentsDispatchTest, ASaveEndingAfterTheStoryTookTheGameBackRestartsNothing) {
    PlayALine();
    dispatch_.RestartGameInit();
    Answer(*confirmSave_, true);
    // The story page gave the line back to the reader before the save was answered.
    Current::Game::GameMode = GameModes::Story;
    dispatch_.SaveCompleted(ContentsDispatch::SaveResult::Stored);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
    EXPECT_FALSE(dispatch_.IsRestartWaitingForSave());
    dispatch_.SaveCompleted(ContentsDispatch::SaveResult::Stored);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
}

// The settings form's restart: the preferences are stored only when the reset goes ahead, and a
// running game the reader has played is offered to be saved first, as for a restart.
TEST_F(ContentsDispatchTest, SettingsRestartAsksForARunningGameFirst) {
    struct Case {
        const char* name;
        bool running, played;
        std::optional<bool> saveFirst; // the answer to "Save Game?", none when it is not asked
        std::optional<ContentsDispatch::SaveResult> save;
        bool stored;
    };
    using Result = ContentsDispatch::SaveResult;
    const Case cases[] = {
        {"no story running", false, false, std::nullopt, std::nullopt, true},
        {"running, nothing played", true, false, std::nullopt, std::nullopt, true},
        {"played, not saved", true, true, false, std::nullopt, true},
        {"played, saved", true, true, true, Result::Stored, true},
        {"played, save not stored", true, true, true, Result::NotStored, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostPage_->ResetCalls = 0;
        Current::Game::IsStoryRunning = c.running;
        Current::Game::IsStoryChanged = c.played;
        Current::Game::GameMode = GameModes::Story;
        int stores = 0;
        dispatch_.RestartForSettings([&] {
            ++stores;
            EXPECT_EQ(hostPage_->ResetCalls, 0) << "stored before the reset";
        });
        EXPECT_EQ(confirmSave_->IsShown(), c.saveFirst.has_value());
        if (c.saveFirst) Answer(*confirmSave_, *c.saveFirst);
        if (c.save) {
            EXPECT_EQ(stores, 0) << "the save comes first";
            dispatch_.SaveCompleted(*c.save);
        }
        EXPECT_EQ(stores, c.stored ? 1 : 0);
        EXPECT_EQ(hostPage_->ResetCalls, c.stored ? 1 : 0);
        EXPECT_FALSE(Settings::IsRestartingGame()) << "the cover waits for the reader after a settings reset";
        if (!c.stored) {
            EXPECT_EQ(Current::Game::GameMode, GameModes::Story);
        }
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
            EXPECT_EQ(app_.Backend().Navigations().back().Target, "_self");
        }
    }
}

} // namespace
} // namespace TocTests
