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
        // Carries out a deletion the reader confirmed (the page asks the shell first, and calls
        // DeleteSaveFile); none: deleted at once.
        std::function<void(const Entities::SaveFile&)> DeleteSaveFile;
    };

    MorvanelBook();
    ~MorvanelBook() override;
    MorvanelBook(const MorvanelBook&) = delete;
    MorvanelBook& operator=(const MorvanelBook&) = delete;

    Links Link;

    // Page source of the flip control (and of the history pages).
    toolkit::ElementPtr GetItem(int index) override;
    int GetCount() override { return static_cast<int>(pages_.size()); }

    // HistoryBook
    std::shared_ptr<MorvanelBookPage> CreatePageAtIndex(const std::string& pageId, int index) override;
    MorvanelBookPage* GetFirstPageWithPageID(std::string_view pageId) const override;
    toolkit::Event<int, int>& PageTurned() override;
    toolkit::Event<>& LeafLifting() override;

    // Deletes the saved game and lists the dialogs' rows anew.
    void DeleteSaveFile(const Entities::SaveFile& file);

    void FlipTo(int pageNumber);
    void FlipForward();
    void FlipBack();
    void SetLocationAndChapter();
    void SetTime(const std::string& time);
    void SetCreditsText(const std::string& creditText);
    void RemoveBackPages();
    void ClearStoryPage();
    // A first start when no story runs yet, else the restart flag and a reset of the host page.
    void RestartGame() { dispatch_.RestartGame(); }
    // The story could not be loaded: its error stands on the cover.
    void ShowLoadError(const std::string& message);

    // BookLink (GoTo, ShowManual and ShowStoryAidHints serve ContentsHost too)
    void SetStoryAidPageArt(const std::string& artId) override;
    void AddPageArtPage(const std::string& artId) override;
    void AddHints(const std::string& hints) override;
    void RestartGameInit() override { dispatch_.RestartGameInit(); }
    void QuitGameInit() override { dispatch_.QuitGameInit(); }
    void ShowManual() override;
    void ShowStoryAidHints() override;
    void GoTo(std::string_view pageId) override;
    // The book's modal layer: while a dialog (a confirmation, save, restore, settings, the survey or
    // the notes) is up, no key reaches the command line or the story.
    void FlipTo(std::string_view pageId) override;
    void AddToPage(MorvanelBookPage& page, toolkit::ElementPtr element) override;
    // The page lies open on the spread in view, and no turn is under way or waiting (a corner that
    // the mouse curls or holds leaves it open).
    bool IsOpenOnView(std::string_view pageId) const;

    // ContentsHost
    void Input(const std::string& line) override;
    void ShowSettings(const SettingsChoices& carried) override;
    void StoreSettings(const SettingsChoices& choices) override;
    void ShowSettingsAgain(const SettingsChoices& choices) override;
    void ShowBookmarks() override;
    void RefreshContents() override;
    MorvanelBookPage* MiscPageLeft() override { return miscPageLeft_; }
    MorvanelBookPage* MiscPageRight() override { return miscPageRight_; }

    FlipBook::UCBook& FlipBook() { return *flipBook_; }
    BookCover& Cover() { return *bookCover_; }
    // The "Story" page: the story scroller replaces its scroll viewer (PageScrollViewerReplace), the
    // "More" prompt goes into its CtrlMore().
    MorvanelBookPage& StoryPage() { return *storyPage_; }
    // The history pages: the story page hands them the document's sections after every batch.
    DocSystem::BackPages& History() { return history_; }
    ContentsDispatch& Dispatch() { return dispatch_; }
    TableOfContent& Toc() { return *toc_; }
    Bookmark& BookmarkTOC() { return *bookmarkToc_; }
    Bookmark& BookmarkLoad() { return *bookmarkLoad_; }
    Bookmark& BookmarkSave() { return *bookmarkSave_; }
    Confirm& ConfirmQuitDialog() { return *confirmQuit_; }
    Confirm& ConfirmSaveBeforeRestartDialog() { return *confirmSaveBeforeRestart_; }
    // The save and restore dialogs (the story page opens them); a delete asked for in either is
    // confirmed here with "Delete File?".
    IODialog::Save& SaveGameDialog() { return *saveGameDialog_; }
    IODialog::Restore& RestoreGameDialog() { return *restoreGameDialog_; }
    Confirm& ConfirmDeleteFileDialog() { return *confirmDeleteFile_; }
    // The glossary's definition bubble (positions relative to the book), the manual, the notes.
    Controls::SpeechBubble::Bubble& WordDefBubble() { return *wordDefBubble_; }
    Controls::Manual::ManualControl& Manual() { return *manual_; }
    Controls::IODialog::Notes& NotesDialog() { return *notesDialog_; }
    // The story-aid page's control (page art, conversation topics, hints).
    StoryAid& StoryAidControl() { return *storyAid_; }
    UserSettings::UserSettingsForm& UserSettingsDialog() { return *userSettingsDialog_; }
    // The survey form on the first sheet (collapsed unless LogEnabled).
    Demographic::Enter& DemoGPEnter() { return *demoGPEnter_; }
    // The book's root grid: overlays that other parts add (dialogs, manual, wait) go on top of it.
    toolkit::Grid& LayoutRoot() { return *layoutRoot_; }
    const std::vector<std::shared_ptr<MorvanelBookPage>>& Pages() const { return pages_; }
    int AnimatingToPageIndex() const { return animatingToPageIndex_; }

private:
    std::shared_ptr<MorvanelBookPage> MakePage(const std::string& pageId, int number);
    std::shared_ptr<MorvanelBookPage> CreatePage(const std::string& pageId,
                                                 toolkit::ElementPtr content = nullptr);
    void Renumber();
    void OnLoaded();
    void OnPageTurned(int left, int right);
    void SyncSurveyLayer();
    void ContinueFlipTo();
    void OnDeleteRequest(const IODialog::FileEventArgs& e);
    void OnConfirmDelete(bool ok);

    std::vector<std::shared_ptr<MorvanelBookPage>> pages_;
    int animatingToPageIndex_ = -1;
    bool loaded_ = false;
    std::string time_;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::Grid> bookPagesGrid_;
    std::shared_ptr<FlipBook::UCBook> flipBook_;
    std::shared_ptr<TableOfContent> toc_;
    std::shared_ptr<toolkit::TextBlock> creditsText_;
    std::shared_ptr<Bookmark> bookmarkToc_, bookmarkLoad_, bookmarkSave_;
    std::shared_ptr<BookCover> bookCover_;
    std::shared_ptr<Confirm> confirmQuit_, confirmSaveBeforeRestart_;
    std::shared_ptr<IODialog::Save> saveGameDialog_;
    std::shared_ptr<IODialog::Restore> restoreGameDialog_;
    std::shared_ptr<Confirm> confirmDeleteFile_;
    std::shared_ptr<Controls::SpeechBubble::Bubble> wordDefBubble_;
    std::shared_ptr<Controls::Manual::ManualControl> manual_;
    std::shared_ptr<Controls::IODialog::Notes> notesDialog_;
    std::shared_ptr<StoryAid> storyAid_;
    std::shared_ptr<UserSettings::UserSettingsForm> userSettingsDialog_;
    std::shared_ptr<Demographic::Enter> demoGPEnter_;
    std::optional<Entities::SaveFile> saveFileToDelete_;
    // After the confirmations and the flip control: both unsubscribe from them when destroyed.
    ContentsDispatch dispatch_;
    DocSystem::BackPages history_;
    MorvanelBookPage* storyPage_ = nullptr;
    MorvanelBookPage* miscPageLeft_ = nullptr;
    MorvanelBookPage* miscPageRight_ = nullptr;
};

} // namespace Morvanel::UI::Controls
