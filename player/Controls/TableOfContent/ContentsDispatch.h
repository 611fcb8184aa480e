#pragma once

#include "Confirm.h"
#include "ContentsHost.h"

#include "Current/TableOfContentAction.h"

#include <functional>

namespace Morvanel::UI::Controls {

// Carries out the contents page's choices and the bookmarks' clicks for the book: first offered to
// the game's story hooks, then by the fixed table; and the restart and quit flows with their
// confirmations. A restart always completes or hands the story back: after "Yes" to saving first,
// the save runs, and only a save that was stored lets the restart go on (a cancelled or failed save
// gives the reader the running game back); without a host page that resets the player, the game
// goes on.
class ContentsDispatch {
public:
    // How the story's save on the way to a restart ended.
    enum class SaveResult { Stored, NotStored };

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
    // then `storePreferences` runs and the host page is reset (no restart flag: the cover waits).
    void RestartForSettings(std::function<void()> storePreferences);
    void QuitGameInit();
    // The story page calls this once the story's save has been answered and the engine has gone on:
    // a restart that waited for it goes on only when the save was stored.
    void SaveCompleted(SaveResult result);
    bool IsRestartWaitingForSave() const { return restartAfterSave_; }

    static constexpr int StoryRunningMaxPageIndex = 999999;

private:
    void Quit();
    // Sets the restart mode and asks "Save Game?" when the reader has played, else resets at once.
    void AskThenReset(std::function<void()> reset);

    ContentsHost& host_;
    Confirm& confirmQuit_;
    Confirm& confirmSaveBeforeRestart_;
    toolkit::Subscription quitAnswer_, saveAnswer_;
    bool restartAfterSave_ = false;
    // What a confirmed restart does once the game is saved or given up (the book's or the form's).
    std::function<void()> reset_;
};

} // namespace Morvanel::UI::Controls
