#include "ContentsDispatch.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "Current/StoryHandle.h"
#include "Helpers/HostPage.h"
#include "toolkit/core/Host.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace Morvanel::UI::Controls {

namespace {

using Game = Current::Game;

// Calls the host page's "resetStory" and tells whether it exists; the page then reloads the player.
bool CallResetStory() {
    try {
        return Helpers::HostPage::Run(
                   "typeof window.resetStory === 'function' ? (window.resetStory(), '1') : '0'") ==
               std::optional<std::string>("1");
    } catch (const std::exception&) {
        return false;
    }
}

// Only web addresses are followed: anything else (a script address among them) is not navigated to.
bool IsAbsoluteWebAddress(const std::string& url) {
    return url.starts_with("https://") || url.starts_with("http://");
}

} // namespace

ContentsDispatch::ContentsDispatch(ContentsHost& host, Confirm& confirmQuit,
                                   Confirm& confirmSaveBeforeRestart)
    : host_(host), confirmQuit_(confirmQuit), confirmSaveBeforeRestart_(confirmSaveBeforeRestart) {
    quitAnswer_ =
        confirmQuit_.ConfirmAnswer.Connect([this](Confirm&, const Confirm::ConfirmAnswerEventArgs& answer) {
            if (answer.IsAnswerOK) Quit();
        });
    saveAnswer_ = confirmSaveBeforeRestart_.ConfirmAnswer.Connect(
        [this](Confirm&, const Confirm::ConfirmAnswerEventArgs& answer) {
            if (!answer.IsAnswerOK) {
                if (const std::function<void()> reset = std::exchange(reset_, {})) reset();
                return;
            }
            // The story's save runs first; SaveCompleted carries the restart out after it.
            restartAfterSave_ = true;
            host_.Input("save");
        });
}

void ContentsDispatch::Dispatch(TableOfContentAction action) {
    StoryHandle::TocArgs args;
    args.TocItem = action;
    args.LeftPage = host_.MiscPageLeft();
    args.RightPage = host_.MiscPageRight();
    if (Game::StoryHandle && Game::StoryHandle->TocSelect(args)) return;
    using Action = TableOfContentAction;
    switch (action) {
    case Action::Introduction:
        host_.ShowManual();
        break;
    case Action::StartNewGame:
        RestartGameInit();
        break;
    case Action::ContinueGame:
        host_.GoTo("Story");
        break;
    case Action::SaveGame:
        host_.Input("save");
        break;
    case Action::RestoreGame:
        host_.Input("restore");
        break;
    case Action::Quit:
        QuitGameInit();
        break;
    case Action::Hints:
        host_.ShowStoryAidHints();
        host_.GoTo("Story");
        break;
    case Action::Settings:
        host_.ShowSettings();
        break;
    case Action::Transcript:
    case Action::Map:
        break;
    }
}

void ContentsDispatch::RestartGameInit() {
    AskThenReset([this] { RestartGame(); });
}

void ContentsDispatch::RestartForSettings(std::function<void()> storePreferences) {
    const auto reset = [storePreferences = std::move(storePreferences)] {
        storePreferences();
        // Without a host page that reloads the player the stored choices wait for the next start.
        if (!CallResetStory()) Game::GameMode = GameModes::Story;
    };
    if (!Game::IsStoryRunning) {
        reset();
        return;
    }
    AskThenReset(reset);
}

void ContentsDispatch::AskThenReset(std::function<void()> reset) {
    Game::GameMode = GameModes::Restart;
    if (Game::IsStoryChanged) {
        reset_ = std::move(reset);
        confirmSaveBeforeRestart_.Show();
        return;
    }
    reset_ = {};
    reset();
}

void ContentsDispatch::SaveCompleted(SaveResult result) {
    if (!restartAfterSave_) return;
    restartAfterSave_ = false;
    const std::function<void()> reset = std::exchange(reset_, {});
    // A save cancelled or not stored keeps the game: the reader is back at its command line.
    if (result != SaveResult::Stored) {
        Game::GameMode = GameModes::Story;
        return;
    }
    // The story page gave the game back meanwhile (the mode is Story again): no restart out of the blue.
    if (Game::GameMode != GameModes::Restart || !reset) return;
    reset();
}

void ContentsDispatch::RestartGame() {
    restartAfterSave_ = false;
    if (Game::IsStoryRunning) {
        Settings::SetIsRestartingGame(true);
        if (CallResetStory()) return;
        // Nothing reloads the player: the running story goes on, and no later line is answered
        // for a restart.
        Settings::SetIsRestartingGame(false);
        Game::GameMode = GameModes::Story;
        return;
    }
    Game::GameMode = GameModes::Story;
    Game::MaxPageIndex = StoryRunningMaxPageIndex;
    Game::IsStoryRunning = true;
    host_.RefreshContents();
    host_.GoTo("BackPage");
    host_.ShowBookmarks();
}

void ContentsDispatch::QuitGameInit() {
    confirmQuit_.Show();
}

void ContentsDispatch::Quit() {
    auto* host = toolkit::Host::TryCurrent();
    if (!host) return;
    try {
        if (Settings::CloseWindowOnQuit || Settings::QuitUrl.empty())
            host->GetBackend().CallWindowFunction("quitStory");
        else if (IsAbsoluteWebAddress(Settings::QuitUrl))
            host->GetBackend().Navigate(Settings::QuitUrl, "_self");
    } catch (const std::exception&) {
        // The player stays as it is.
    }
}

} // namespace Morvanel::UI::Controls
