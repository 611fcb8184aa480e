#pragma once

#include "Confirm.h"
#include "ContentsHost.h"
#include "RestartFlow.h"

#include "Current/TableOfContentAction.h"

namespace Morvanel::UI::Controls {

// Carries out the contents page's choices and the bookmarks' clicks for the book: first offered to
// the game's story hooks, then by the fixed table; and owns the restart and quit flows (RestartFlow),
// from which the running game's mode is set. A restart always completes or hands the story back:
// after "Yes" to saving first, "save" goes to the story with its next line request, and only a save
// that was stored lets the restart go on (a cancelled or failed save gives the reader the running
// game back, and a settings restart its form with the choices); without a host page that resets the
// player, the game goes on. The settings form's choices live here from its "Save Settings and
// Restart" on: stored when a restart (or a quit) is carried out, shown in the form when it is
// reopened or the restart given back, never dropped.
class ContentsDispatch {
public:
    ContentsDispatch(ContentsHost& host, Confirm& confirmQuit, Confirm& confirmSaveBeforeRestart);
    ContentsDispatch(const ContentsDispatch&) = delete;
    ContentsDispatch& operator=(const ContentsDispatch&) = delete;

    void Dispatch(TableOfContentAction action);

    void BookmarkTOCClick() { host_.GoTo("TOC"); }
    void BookmarkLoadClick() { host_.Input("restore"); }
    void BookmarkSaveClick() { host_.Input("save"); }

    void RestartGameInit();
    // A first start when no story runs yet, else the restart flag and a reset of the host page.
    void RestartGame();
    // The settings form's restart: a running game is offered to be saved first, as for a restart;
    // then the host stores the form's choices and the host page is reset (no restart flag: the cover
    // waits). While a restart is under way already, the choices go with it.
    void RestartForSettings(const ContentsHost::SettingsChoices& choices);
    void QuitGameInit();
    // What the story page sees the story do, and how its saves end; returns what the flow did with
    // it (SendSave: the line the story waits for has been given "save").
    FlowOutcome StoryInput(FlowInput input);
    FlowState State() const { return flow_.State(); }

    static constexpr int StoryRunningMaxPageIndex = 999999;

private:
    // Which restart the flow carries out.
    enum class Purpose { NewGame, Settings };

    void Restart(Purpose purpose);
    FlowOutcome On(FlowInput input);
    void CarryOut(FlowOutcome outcome);
    void ResetForSettings();
    // Stores the choices the flow carries, if any, and forgets them.
    void StoreCarried();
    void Quit();

    ContentsHost& host_;
    Confirm& confirmQuit_;
    Confirm& confirmSaveBeforeRestart_;
    toolkit::Subscription quitAnswer_, saveAnswer_;
    RestartFlow flow_;
    Purpose purpose_ = Purpose::NewGame;
    // The settings choices the flow carries until they are stored or shown again.
    ContentsHost::SettingsChoices settings_;
};

} // namespace Morvanel::UI::Controls
