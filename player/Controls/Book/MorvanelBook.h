#pragma once

#include "BookCover.h"
#include "Bookmark.h"
#include "Confirm.h"
#include "MorvanelBookPage.h"
#include "TableOfContent.h"

#include "Controls/FlipBook/IDataProvider.h"
#include "Controls/FlipBook/UCBook.h"
#include "Current/BookLink.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Controls {

// The player's visible book: the open-book picture with the two-page flip control over the ordered
// book pages, and the overlays on top (bookmarks, cover, confirmations). One per process; it
// registers itself as the running game's book.
class MorvanelBook : public toolkit::UserControl, public FlipBook::IDataProvider, public Current::BookLink {
public:
    // What the book asks of the parts it places but does not build (the story document, the story
    // aids, the manual and the settings form); each may stay empty.
    struct Links {
        std::function<void(const std::string&)> Input; // a line as if the player typed it
        std::function<void()> PageTurned;              // after every refresh of the flip control
        std::function<void(const std::string&)> AddHints;
        std::function<void(const std::string&)> SetStoryAidPageArt;
        std::function<void()> ShowManual;
        std::function<void()> ShowStoryAidHints;
        std::function<void()> ShowSettings;
    };

    MorvanelBook();
    ~MorvanelBook() override;

    Links Link;

    // Page source of the flip control.
    toolkit::ElementPtr GetItem(int index) override;
    int GetCount() override { return static_cast<int>(_pages.size()); }

    std::shared_ptr<MorvanelBookPage> CreatePageAtIndex(const std::string& pageId, int index);
    MorvanelBookPage* GetFirstPageWithPageID(std::string_view pageId) const;
    void FlipTo(int pageNumber);
    void FlipForward();
    void FlipBack();
    void SetLocationAndChapter();
    void SetTime(const std::string& time);
    void SetCreditsText(const std::string& creditText);
    void RemoveBackPages();
    void ClearStoryPage();
    void RestartGame();
    // The story could not be loaded: its error stands on the cover.
    void ShowLoadError(const std::string& message);
    // The story's save has finished (or was refused): a restart that waited for it goes on.
    void SaveCompleted();
    bool IsRestartWaitingForSave() const { return _restartAfterSave; }

    // BookLink
    void SetStoryAidPageArt(const std::string& artId) override;
    void AddPageArtPage(const std::string& artId) override;
    void AddHints(const std::string& hints) override;
    void RestartGameInit() override;
    void QuitGameInit() override;
    void ShowManual() override;
    void ShowStoryAidHints() override;
    void GoTo(std::string_view pageId) override;
    void FlipTo(std::string_view pageId) override;
    void AddToPage(MorvanelBookPage& page, toolkit::ElementPtr element) override;

    FlipBook::UCBook& FlipBook() { return *_flipBook; }
    BookCover& Cover() { return *_bookCover; }
    TableOfContent& Toc() { return *_toc; }
    Bookmark& BookmarkTOC() { return *_bookmarkToc; }
    Bookmark& BookmarkLoad() { return *_bookmarkLoad; }
    Bookmark& BookmarkSave() { return *_bookmarkSave; }
    Confirm& ConfirmQuitDialog() { return *_confirmQuit; }
    Confirm& ConfirmSaveBeforeRestartDialog() { return *_confirmSaveBeforeRestart; }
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
    void OnTableOfContentAction(TableOfContent::Action action);
    void Quit();
    void ShowBookmarks();

    std::vector<std::shared_ptr<MorvanelBookPage>> _pages;
    int _animatingToPageIndex = -1;
    std::string _time;
    bool _restartAfterSave = false;
    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<toolkit::Grid> _bookPagesGrid;
    std::shared_ptr<FlipBook::UCBook> _flipBook;
    std::shared_ptr<TableOfContent> _toc;
    std::shared_ptr<toolkit::TextBlock> _creditsText;
    std::shared_ptr<Bookmark> _bookmarkToc, _bookmarkLoad, _bookmarkSave;
    std::shared_ptr<BookCover> _bookCover;
    std::shared_ptr<Confirm> _confirmQuit, _confirmSaveBeforeRestart;
    MorvanelBookPage* _miscPageLeft = nullptr;
    MorvanelBookPage* _miscPageRight = nullptr;
};

} // namespace Morvanel::UI::Controls
