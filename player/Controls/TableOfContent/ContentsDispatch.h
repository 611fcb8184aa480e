#pragma once

#include "Confirm.h"
#include "ContentsHost.h"

#include "Current/TableOfContentAction.h"

namespace Morvanel::UI::Controls {

// Carries out the contents page's choices and the bookmarks' clicks for the book: first offered to
// the game's story hooks, then by the fixed table; and the restart and quit flows with their
// confirmations. A restart always completes or hands the story back: after "Yes" to saving first,
// the save runs and then the restart; without a host page that resets the player, the game goes on.
class ContentsDispatch {
public:
    ContentsDispatch(ContentsHost& host, Confirm& confirmQuit, Confirm& confirmSaveBeforeRestart);
    ContentsDispatch(const ContentsDispatch&) = delete;
    ContentsDispatch& operator=(const ContentsDispatch&) = delete;
    ~ContentsDispatch();

    void Dispatch(TableOfContentAction action);

    void BookmarkTOCClick() { _host.GoTo("TOC"); }
    void BookmarkLoadClick() { _host.Input("restore"); }
    void BookmarkSaveClick() { _host.Input("save"); }

    void RestartGameInit();
    // A first start when no story runs yet, else the restart flag and a reset of the host page.
    void RestartGame();
    void QuitGameInit();
    // The story page calls this once the story's save has been answered (saved, cancelled or
    // refused): a restart that waited for it goes on.
    void SaveCompleted();
    bool IsRestartWaitingForSave() const { return _restartAfterSave; }

    static constexpr int StoryRunningMaxPageIndex = 999999;

private:
    void Quit();

    ContentsHost& _host;
    Confirm& _confirmQuit;
    Confirm& _confirmSaveBeforeRestart;
    toolkit::Event<Confirm&, const Confirm::ConfirmAnswerEventArgs&>::Token _quitToken = 0, _saveToken = 0;
    bool _restartAfterSave = false;
};

} // namespace Morvanel::UI::Controls
