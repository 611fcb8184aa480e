#pragma once

#include "Controls/FlipBook/IDataProvider.h"
#include "Controls/History/BackPages.h"
#include "Controls/History/HistoryBook.h"
#include "Controls/TableOfContent/ContentsDispatch.h"
#include "Controls/TableOfContent/ContentsHost.h"
#include "Current/BookLink.h"
#include "Entities/SaveFile.h"

#include "toolkit/core/ContentControl.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {
class Grid;
class TextBlock;
} // namespace toolkit

namespace Morvanel::UI::Controls {
class BookCover;
class Bookmark;
class Confirm;
class MorvanelBookPage;
class StoryAid;
class TableOfContent;
} // namespace Morvanel::UI::Controls
namespace Morvanel::UI::Controls::Demographic {
class Enter;
}
namespace Morvanel::UI::Controls::FlipBook {
class UCBook;
}
namespace Morvanel::UI::Controls::IODialog {
struct FileEventArgs;
class Notes;
class Restore;
class Save;
} // namespace Morvanel::UI::Controls::IODialog
namespace Morvanel::UI::Controls::Manual {
class ManualControl;
}
namespace Morvanel::UI::Controls::SpeechBubble {
class Bubble;
}
namespace Morvanel::UI::Controls::UserSettings {
class UserSettingsForm;
}

namespace Morvanel::UI::Controls {

// The player's visible book: the open-book picture with the two-page flip control over the ordered
// book pages, and the overlays on top (bookmarks, cover, confirmations). One per process; it
// registers itself as the running game's book. The contents choices, bookmarks and the restart and
// quit flows go to its ContentsDispatch; its history pages are filled by its BackPages.
class MorvanelBook : public toolkit::UserControl,
                     public FlipBook::IDataProvider,
                     public Current::BookLink,
                     public ContentsHost,
                     public DocSystem::HistoryBook {
public:
    // What the book asks of the story document, which it places but does not build; each may stay
    // empty.
    struct Links {
        std::function<void(const std::string&)> Input; // the document's Input: a line as if typed
        std::function<void()> PageTurned;              // after every refresh of the flip control
        std::function<void(const std::string&)> AddHints;
    };

    MorvanelBook();
    ~MorvanelBook() override;
    MorvanelBook(const MorvanelBook&) = delete;
    MorvanelBook& operator=(const MorvanelBook&) = delete;

    Links Link;

    // Page source of the flip control (and of the history pages).
    toolkit::ElementPtr GetItem(int index) override;
    int GetCount() override { return static_cast<int>(_pages.size()); }

    // HistoryBook
    std::shared_ptr<MorvanelBookPage> CreatePageAtIndex(const std::string& pageId, int index) override;
    MorvanelBookPage* GetFirstPageWithPageID(std::string_view pageId) const override;
    toolkit::Event<int, int>& PageTurned() override;

    void FlipTo(int pageNumber);
    void FlipForward();
    void FlipBack();
    void SetLocationAndChapter();
    void SetTime(const std::string& time);
    void SetCreditsText(const std::string& creditText);
    void RemoveBackPages();
    void ClearStoryPage();
    // A first start when no story runs yet, else the restart flag and a reset of the host page.
    void RestartGame() { _dispatch.RestartGame(); }
    // The story could not be loaded: its error stands on the cover.
    void ShowLoadError(const std::string& message);
    // The story's save has been answered (stored, or cancelled or refused): a restart that waited for
    // it goes on only after a stored save.
    void SaveCompleted(ContentsDispatch::SaveResult result) { _dispatch.SaveCompleted(result); }
    bool IsRestartWaitingForSave() const { return _dispatch.IsRestartWaitingForSave(); }

    // BookLink (GoTo, ShowManual and ShowStoryAidHints serve ContentsHost too)
    void SetStoryAidPageArt(const std::string& artId) override;
    void AddPageArtPage(const std::string& artId) override;
    void AddHints(const std::string& hints) override;
    void RestartGameInit() override { _dispatch.RestartGameInit(); }
    void QuitGameInit() override { _dispatch.QuitGameInit(); }
    void ShowManual() override;
    void ShowStoryAidHints() override;
    void GoTo(std::string_view pageId) override;
    // The book's modal layer: while a dialog (a confirmation, save, restore, settings, the survey or
    // the notes) is up, no key reaches the command line or the story.
    bool IsDialogUp() const override;
    void FlipTo(std::string_view pageId) override;
    void AddToPage(MorvanelBookPage& page, toolkit::ElementPtr element) override;

    // ContentsHost
    void Input(const std::string& line) override;
    void ShowSettings() override;
    void ShowBookmarks() override;
    void RefreshContents() override;
    MorvanelBookPage* MiscPageLeft() override { return _miscPageLeft; }
    MorvanelBookPage* MiscPageRight() override { return _miscPageRight; }

    FlipBook::UCBook& FlipBook() { return *_flipBook; }
    BookCover& Cover() { return *_bookCover; }
    // The "Story" page: the story scroller replaces its scroll viewer (PageScrollViewerReplace), the
    // "More" prompt goes into its CtrlMore().
    MorvanelBookPage& StoryPage() { return *_storyPage; }
    // The history pages: the story page hands them the document's sections after every batch.
    DocSystem::BackPages& History() { return _history; }
    ContentsDispatch& Dispatch() { return _dispatch; }
    TableOfContent& Toc() { return *_toc; }
    Bookmark& BookmarkTOC() { return *_bookmarkToc; }
    Bookmark& BookmarkLoad() { return *_bookmarkLoad; }
    Bookmark& BookmarkSave() { return *_bookmarkSave; }
    Confirm& ConfirmQuitDialog() { return *_confirmQuit; }
    Confirm& ConfirmSaveBeforeRestartDialog() { return *_confirmSaveBeforeRestart; }
    // The save and restore dialogs (the story page opens them); a delete asked for in either is
    // confirmed here with "Delete File?".
    IODialog::Save& SaveGameDialog() { return *_saveGameDialog; }
    IODialog::Restore& RestoreGameDialog() { return *_restoreGameDialog; }
    Confirm& ConfirmDeleteFileDialog() { return *_confirmDeleteFile; }
    // The glossary's definition bubble (positions relative to the book), the manual, the notes.
    Controls::SpeechBubble::Bubble& WordDefBubble() { return *_wordDefBubble; }
    Controls::Manual::ManualControl& Manual() { return *_manual; }
    Controls::IODialog::Notes& NotesDialog() { return *_notesDialog; }
    // The story-aid page's control (page art, conversation topics, hints).
    StoryAid& StoryAidControl() { return *_storyAid; }
    UserSettings::UserSettingsForm& UserSettingsDialog() { return *_userSettingsDialog; }
    // The survey form on the first sheet (collapsed unless LogEnabled).
    Demographic::Enter& DemoGPEnter() { return *_demoGPEnter; }
    // The book's root grid: overlays that other parts add (dialogs, manual, wait) go on top of it.
    toolkit::Grid& LayoutRoot() { return *_layoutRoot; }
    const std::vector<std::shared_ptr<MorvanelBookPage>>& Pages() const { return _pages; }
    int AnimatingToPageIndex() const { return _animatingToPageIndex; }

private:
    std::shared_ptr<MorvanelBookPage> MakePage(const std::string& pageId, int number);
    std::shared_ptr<MorvanelBookPage> CreatePage(const std::string& pageId,
                                                 toolkit::ElementPtr content = nullptr);
    void Renumber();
    void OnLoaded();
    void OnPageTurned(int left, int right);
    void ContinueFlipTo();
    void OnDeleteRequest(const IODialog::FileEventArgs& e);
    void OnConfirmDelete(bool ok);

    std::vector<std::shared_ptr<MorvanelBookPage>> _pages;
    int _animatingToPageIndex = -1;
    bool _loaded = false;
    std::string _time;
    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<toolkit::Grid> _bookPagesGrid;
    std::shared_ptr<FlipBook::UCBook> _flipBook;
    std::shared_ptr<TableOfContent> _toc;
    std::shared_ptr<toolkit::TextBlock> _creditsText;
    std::shared_ptr<Bookmark> _bookmarkToc, _bookmarkLoad, _bookmarkSave;
    std::shared_ptr<BookCover> _bookCover;
    std::shared_ptr<Confirm> _confirmQuit, _confirmSaveBeforeRestart;
    std::shared_ptr<IODialog::Save> _saveGameDialog;
    std::shared_ptr<IODialog::Restore> _restoreGameDialog;
    std::shared_ptr<Confirm> _confirmDeleteFile;
    std::shared_ptr<Controls::SpeechBubble::Bubble> _wordDefBubble;
    std::shared_ptr<Controls::Manual::ManualControl> _manual;
    std::shared_ptr<Controls::IODialog::Notes> _notesDialog;
    std::shared_ptr<StoryAid> _storyAid;
    std::shared_ptr<UserSettings::UserSettingsForm> _userSettingsDialog;
    std::shared_ptr<Demographic::Enter> _demoGPEnter;
    std::optional<Entities::SaveFile> _saveFileToDelete;
    // After the confirmations and the flip control: both unsubscribe from them when destroyed.
    ContentsDispatch _dispatch;
    DocSystem::BackPages _history;
    MorvanelBookPage* _storyPage = nullptr;
    MorvanelBookPage* _miscPageLeft = nullptr;
    MorvanelBookPage* _miscPageRight = nullptr;
};

} // namespace Morvanel::UI::Controls
