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
    const auto answer = [this](Confirm&, const Confirm::ConfirmAnswerEventArgs& a) {
        On(a.IsAnswerOK ? FlowInput::Yes : FlowInput::No);
    };
    quitAnswer_ = confirmQuit_.ConfirmAnswer.Connect(answer);
    saveAnswer_ = confirmSaveBeforeRestart_.ConfirmAnswer.Connect(answer);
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
        host_.ShowSettings(settings_);
        break;
    case Action::Transcript:
    case Action::Map:
        break;
    }
}

void ContentsDispatch::RestartGameInit() {
    Restart(Purpose::NewGame);
}

void ContentsDispatch::RestartForSettings(const ContentsHost::SettingsChoices& choices) {
    // The form showed what the flow carried: its choices go over them.
    settings_.Add(choices);
    // The page reloads already: what it is to apply must be stored now.
    if (flow_.State() == FlowState::Restarting) return StoreCarried();
    Restart(Purpose::Settings);
}

void ContentsDispatch::QuitGameInit() {
    On(FlowInput::Quit);
}

void ContentsDispatch::Restart(Purpose purpose) {
    // A new game asked while a settings restart waits makes it a new game's, with the choices.
    if (flow_.State() == FlowState::Idle || purpose == Purpose::NewGame) purpose_ = purpose;
    On(FlowInput::Restart);
}

FlowOutcome ContentsDispatch::StoryInput(FlowInput input) {
    return On(input);
}

FlowOutcome ContentsDispatch::On(FlowInput input) {
    const FlowOutcome outcome = flow_.On(input);
    Game::GameMode = RestartFlow::ModeOf(flow_.State());
    CarryOut(outcome);
    // A flow at rest carries no restart any more: a later quit question's Cancel gives nothing back.
    if (flow_.State() == FlowState::Idle) purpose_ = Purpose::NewGame;
    return outcome;
}

void ContentsDispatch::CarryOut(FlowOutcome outcome) {
    switch (outcome) {
    case FlowOutcome::None:
    case FlowOutcome::Wait:
        break;
    case FlowOutcome::AskSave:
        // Nothing played, nothing to save (before a first start there is no game at all; a story that
        // ended is never asked about, the flow's table goes on at once).
        if (Game::IsStoryRunning && Game::IsStoryChanged)
            confirmSaveBeforeRestart_.Show();
        else
            On(FlowInput::No);
        break;
    case FlowOutcome::AskQuit:
        confirmQuit_.Show();
        break;
    case FlowOutcome::SendSave:
        host_.Input("save");
        break;
    case FlowOutcome::Reset:
        // A question still up has nothing left to ask (the story ended while it was shown).
        if (confirmSaveBeforeRestart_.IsShown()) confirmSaveBeforeRestart_.Hide();
        StoreCarried();
        if (purpose_ == Purpose::Settings)
            ResetForSettings();
        else
            RestartGame();
        break;
    case FlowOutcome::GiveBack:
        if (purpose_ == Purpose::Settings || !settings_.Empty())
            host_.ShowSettingsAgain(std::exchange(settings_, ContentsHost::SettingsChoices{}));
        break;
    case FlowOutcome::Quit:
        StoreCarried();
        Quit();
        break;
    }
}

void ContentsDispatch::StoreCarried() {
    if (!settings_.Empty()) host_.StoreSettings(std::exchange(settings_, ContentsHost::SettingsChoices{}));
}

void ContentsDispatch::ResetForSettings() {
    // Without a host page that reloads the player the stored choices wait for the next start.
    if (!CallResetStory()) On(FlowInput::StillRunning);
}

void ContentsDispatch::RestartGame() {
    if (Game::IsStoryRunning) {
        Settings::SetIsRestartingGame(true);
        if (CallResetStory()) return;
        // Nothing reloads the player: the running story goes on.
        Settings::SetIsRestartingGame(false);
        On(FlowInput::StillRunning);
        return;
    }
    Game::MaxPageIndex = StoryRunningMaxPageIndex;
    Game::IsStoryRunning = true;
    host_.RefreshContents();
    host_.GoTo("BackPage");
    host_.ShowBookmarks();
    On(FlowInput::StillRunning);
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
