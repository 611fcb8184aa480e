#include "MorvanelBook.h"
#include "BookCover.h"
#include "MorvanelBookPage.h"
#include "ThemeStyle.h"

#include "Controls/Demographic/Enter.h"
#include "Controls/FlipBook/UCBook.h"
#include "Controls/IODialog/Restore.h"
#include "Controls/IODialog/Save.h"
#include "Controls/Manual/ManualControl.h"
#include "Controls/Notes/Notes.h"
#include "Controls/SpeechBubble/Bubble.h"
#include "Controls/StoryAid/StoryAid.h"
#include "Controls/TableOfContent/Bookmark.h"
#include "Controls/TableOfContent/Confirm.h"
#include "Controls/TableOfContent/TableOfContent.h"
#include "Controls/UserSettings/UserSettingsForm.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"

#include <algorithm>

namespace Morvanel::UI::Controls {

namespace {

constexpr int BookTurnMs = 100;

std::shared_ptr<Art> Picture(const std::string& artId) {
    auto art = std::make_shared<Art>();
    art->SetName("Art_" + artId);
    art->SetID(artId);
    return art;
}

void Collapse(toolkit::Element& e) {
    e.SetVisibility(toolkit::Visibility::Collapsed);
}

std::shared_ptr<Bookmark> MakeBookmark(const char* name, const std::string& artId,
                                       toolkit::Thickness margin) {
    auto bookmark = std::make_shared<Bookmark>();
    bookmark->SetName(name);
    bookmark->SetArtID(artId);
    bookmark->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    bookmark->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    bookmark->SetMargin(margin);
    Collapse(*bookmark);
    return bookmark;
}

std::shared_ptr<Confirm> MakeConfirm(const char* name, const char* title, const char* message, const char* ok,
                                     const char* cancel) {
    auto dialog = std::make_shared<Confirm>();
    dialog->SetName(name);
    dialog->SetTitle(title);
    dialog->SetMessage(message);
    dialog->SetOKText(ok);
    dialog->SetCancelText(cancel);
    return dialog;
}

} // namespace

MorvanelBook::MorvanelBook()
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _bookPagesGrid(std::make_shared<toolkit::Grid>()),
      _flipBook(std::make_shared<FlipBook::UCBook>()), _toc(std::make_shared<TableOfContent>()),
      _creditsText(std::make_shared<toolkit::TextBlock>()),
      _bookmarkToc(MakeBookmark("BookmarkTOC", "BookmarkTOC", {0, 0, 0, 0})),
      _bookmarkLoad(MakeBookmark("BookmarkLoad", "", {1, 105, 0, 0})),
      _bookmarkSave(MakeBookmark("BookmarkSave", "", {2, 160, 0, 0})),
      _bookCover(std::make_shared<BookCover>([this] { _dispatch.RestartGame(); })),
      _confirmQuit(
          MakeConfirm("ConfirmQuitDialog", "Quit?", "Are you sure you want to quit?", "Quit", "Cancel")),
      _confirmSaveBeforeRestart(MakeConfirm("ConfirmSaveBeforeRestartDialog", "Save Game?",
                                            "Do you want to save the current game before restarting?", "Yes",
                                            "No")),
      _saveGameDialog(std::make_shared<IODialog::Save>()),
      _restoreGameDialog(std::make_shared<IODialog::Restore>()),
      _confirmDeleteFile(MakeConfirm("ConfirmDeleteFileDialog", "Delete File?", "", "Yes", "No")),
      _wordDefBubble(std::make_shared<Controls::SpeechBubble::Bubble>()),
      _manual(std::make_shared<Controls::Manual::ManualControl>()),
      _notesDialog(std::make_shared<Controls::IODialog::Notes>()), _storyAid(std::make_shared<StoryAid>()),
      _userSettingsDialog(std::make_shared<UserSettings::UserSettingsForm>()),
      _demoGPEnter(std::make_shared<Demographic::Enter>()),
      _dispatch(*this, *_confirmQuit, *_confirmSaveBeforeRestart), _history(*this) {
    SetWidth(Settings::BookWidth);
    SetHeight(600);
    SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetWidth(Settings::BookWidth);
    auto bookPicture = Picture("Book");
    bookPicture->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    bookPicture->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    _layoutRoot->Children().Add(bookPicture);
    _bookPagesGrid->SetName("BookPagesGrid");
    _bookPagesGrid->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _bookPagesGrid->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    _bookPagesGrid->SetWidth(2 * Settings::BookPageWidth);
    _bookPagesGrid->SetHeight(Settings::BookPageHeight);
    _bookPagesGrid->SetMargin({Settings::BookPageOffsetLeft, Settings::BookPageOffsetTop, 0, 0});
    // The survey lies beneath the flip control, on the empty left side of the first sheet.
    _demoGPEnter->SetName("DemoGPEnter");
    _demoGPEnter->SetHeight(300);
    _demoGPEnter->SetMargin({80, 60, 0, 10});
    _demoGPEnter->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _demoGPEnter->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    _bookPagesGrid->Children().Add(_demoGPEnter);
    _flipBook->SetName("FlipBook");
    _bookPagesGrid->Children().Add(_flipBook);
    _layoutRoot->Children().Add(_bookPagesGrid);
    _wordDefBubble->SetName("WordDefBubble");
    _manual->SetName("Manual");
    _notesDialog->SetName("NotesDialog");
    // The overlays, bottom to top.
    for (const toolkit::ElementPtr& e : std::initializer_list<toolkit::ElementPtr>{
             _wordDefBubble, _bookmarkToc, _bookmarkLoad, _bookmarkSave, _bookCover, _manual, _saveGameDialog,
             _restoreGameDialog, _confirmQuit, _confirmSaveBeforeRestart, _confirmDeleteFile, _notesDialog,
             _userSettingsDialog})
        _layoutRoot->Children().Add(e);
    _bookCover->SetName("BookCover");
    _bookCover->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _bookCover->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    SetContent(_layoutRoot);

    Current::Game::SetMorvanelBook(this, this);

    _flipBook->OnPageTurned += [this](int left, int right) { OnPageTurned(left, right); };
    _userSettingsDialog->SetName("UserSettingsDialog");
    // The form's restart goes through the book's, so a running game is offered to be saved first.
    _userSettingsDialog->Restart = [this](std::function<void()> storePreferences) {
        _dispatch.RestartForSettings(std::move(storePreferences));
    };
    // A complete survey has unlocked the opening pages; the book turns to them.
    _demoGPEnter->Submitted += [this](Demographic::Enter&) { FlipForward(); };
    _saveGameDialog->SetName("SaveGameDialog");
    _restoreGameDialog->SetName("RestoreGameDialog");
    _saveGameDialog->DeleteRequest +=
        [this](IODialog::Save&, const IODialog::FileEventArgs& e) { OnDeleteRequest(e); };
    _restoreGameDialog->DeleteRequest +=
        [this](IODialog::Restore&, const IODialog::FileEventArgs& e) { OnDeleteRequest(e); };
    _confirmDeleteFile->ConfirmAnswer +=
        [this](Confirm&, const Confirm::ConfirmAnswerEventArgs& a) { OnConfirmDelete(a.IsAnswerOK); };
    _bookmarkToc->Click += [this](Bookmark&) { _dispatch.BookmarkTOCClick(); };
    _bookmarkLoad->Click += [this](Bookmark&) { _dispatch.BookmarkLoadClick(); };
    _bookmarkSave->Click += [this](Bookmark&) { _dispatch.BookmarkSaveClick(); };
    _toc->TableOfContentAction +=
        [this](TableOfContent&, const TableOfContent::TableOfContentActionEventArgs& a) {
            _dispatch.Dispatch(a.Action);
        };

    // The fixed pages, in book order.
    auto front = CreatePage("FrontPage", Picture("TitlePage"));
    auto creditsPanel = std::make_shared<toolkit::StackPanel>();
    creditsPanel->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    creditsPanel->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    creditsPanel->Children().Add(Picture("CreditArt"));
    _creditsText->SetName("CreditsText");
    ApplyThemeStyle(*_creditsText, "CreditsText");
    _creditsText->SetWidth(Settings::BookPageInnerInnerContentWidth);
    _creditsText->SetTextWrapping(toolkit::TextWrapping::Wrap);
    _creditsText->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _creditsText->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    _creditsText->SetMargin({20, 10, 0, 0});
    if (const auto& main = Current::Font::Main().Color) _creditsText->SetForeground(main);
    creditsPanel->Children().Add(_creditsText);
    auto credits = CreatePage("Credits", creditsPanel);
    _toc->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _toc->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    auto toc = CreatePage("TOC", _toc);
    auto story = CreatePage("Story");
    _storyAid->SetName("StoryAid");
    auto storyAid = CreatePage("StoryAid", _storyAid);
    auto miscLeft = CreatePage("MiscPageLeft", std::make_shared<toolkit::TextBlock>());
    auto miscRight = CreatePage("MiscPageRight", std::make_shared<toolkit::TextBlock>());
    _storyPage = story.get();
    _miscPageLeft = miscLeft.get();
    _miscPageRight = miscRight.get();
    for (auto* page : {front.get(), credits.get(), toc.get(), miscLeft.get(), miscRight.get()}) {
        page->HideHeader();
        page->HideFooter();
        page->CtrlFlipButton().SetIsEnabled(false);
    }
    storyAid->HideFooter();
    storyAid->CtrlFlipButton().SetIsEnabled(false);

    Loaded += [this] { OnLoaded(); };
}

MorvanelBook::~MorvanelBook() {
    if (Current::Game::MorvanelBook() == this) Current::Game::SetMorvanelBook(nullptr, nullptr);
}

toolkit::Event<int, int>& MorvanelBook::PageTurned() {
    return _flipBook->OnPageTurned;
}

std::shared_ptr<MorvanelBookPage> MorvanelBook::MakePage(const std::string& pageId, int number) {
    auto page = std::make_shared<MorvanelBookPage>(pageId, number);
    page->SetIsEvenPage(number % 2 == 1);
    page->DoubleClick += [this](MorvanelBookPage& p, const toolkit::MouseButtonEventArgs&) {
        if (p.BookPageIndex % 2 == 0)
            _flipBook->AnimateToPreviousPage(BookTurnMs);
        else
            _flipBook->AnimateToNextPage(BookTurnMs);
    };
    page->SetTime(_time);
    return page;
}

std::shared_ptr<MorvanelBookPage> MorvanelBook::CreatePage(const std::string& pageId,
                                                           toolkit::ElementPtr content) {
    auto page = MakePage(pageId, GetCount() + 1);
    if (content) {
        page->PageScrollViewer().SetContent(std::move(content));
        page->PageScrollViewer().SetVerticalScrollBarVisibility(toolkit::ScrollBarVisibility::Hidden);
        page->PageScrollViewer().SetHorizontalScrollBarVisibility(toolkit::ScrollBarVisibility::Hidden);
    }
    _pages.push_back(page);
    SetLocationAndChapter();
    return page;
}

void MorvanelBook::Renumber() {
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        _pages[i]->BookPageIndex = static_cast<int>(i) + 1;
        _pages[i]->SetIsEvenPage(i % 2 == 0);
        // The footers show the page numbers, so they follow every change of the order.
        _pages[i]->SetTime(_time);
    }
}

std::shared_ptr<MorvanelBookPage> MorvanelBook::CreatePageAtIndex(const std::string& pageId, int index) {
    const int sheet = _flipBook->CurrentSheetIndex();
    auto page = MakePage(pageId, GetCount() + 1);
    const auto position = std::clamp(index, 0, GetCount());
    _pages.insert(_pages.begin() + position, page);
    Renumber();
    SetLocationAndChapter();
    if (sheet >= index && GetCount() % 2 == 1) _flipBook->SetCurrentSheetIndex(sheet + 1);
    _flipBook->RefreshSheetsContent();
    return page;
}

toolkit::ElementPtr MorvanelBook::GetItem(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return _pages[static_cast<std::size_t>(index)];
}

MorvanelBookPage* MorvanelBook::GetFirstPageWithPageID(std::string_view pageId) const {
    for (const auto& page : _pages)
        if (page->PageID() == pageId) return page.get();
    return nullptr;
}

void MorvanelBook::OnLoaded() {
    // Loaded comes again whenever the book is shown again: the pages stay where the reader left them.
    if (_loaded) return;
    _loaded = true;
    _flipBook->SetData(this);
    // The story may have started before the book was first shown (the cover opens by itself after a
    // restart): it keeps its forward reach and its first history page.
    if (Current::Game::IsStoryRunning) {
        GoTo("BackPage");
        return;
    }
    Current::Game::LeftPageIndex = -1;
    Current::Game::RightPageIndex = 0;
    if (!Settings::LogEnabled) {
        Current::Game::MaxPageIndex = Current::Game::OpeningMaxPageIndex;
        FlipForward();
    }
}

void MorvanelBook::OnPageTurned(int left, int right) {
    Current::Game::LeftPageIndex = left;
    Current::Game::RightPageIndex = right;
    if (Link.PageTurned) Link.PageTurned();
    if (_animatingToPageIndex != -1) ContinueFlipTo();
}

void MorvanelBook::GoTo(std::string_view pageId) {
    const auto* page = GetFirstPageWithPageID(pageId);
    if (!page || page->BookPageIndex < 1) return;
    // The jump replaces any turning under way: a pending FlipTo and a running turn alike.
    _animatingToPageIndex = -1;
    _flipBook->JumpTo(page->BookPageIndex / 2);
}

void MorvanelBook::FlipTo(std::string_view pageId) {
    if (const auto* page = GetFirstPageWithPageID(pageId)) FlipTo(page->BookPageIndex);
}

void MorvanelBook::FlipTo(int pageNumber) {
    _animatingToPageIndex = pageNumber;
    ContinueFlipTo();
}

void MorvanelBook::ContinueFlipTo() {
    const int n = _animatingToPageIndex;
    if (Current::Game::LeftPageIndex <= n && n <= Current::Game::RightPageIndex) {
        _animatingToPageIndex = -1;
        return;
    }
    switch (FlipBook::FlipRules::Outcome(_flipBook->State(), FlipBook::FlipInput::FlipTo)) {
    case FlipBook::FlipOutcome::Turn:
        if (n > Current::Game::RightPageIndex)
            _flipBook->AnimateToNextPage(BookTurnMs);
        else
            _flipBook->AnimateToPreviousPage(BookTurnMs);
        break;
    case FlipBook::FlipOutcome::AfterTurn:
        return; // the running turn's end refreshes the flip control, which goes on from there
    default:
        break;
    }
    // The target waits only for a turn whose end refreshes the flip control. A refused step (forward
    // blocked, no sheet that way, a corner moving) drops it: left pending, any later refresh, however
    // caused, would start turning towards it out of the blue.
    if (!_flipBook->IsTurning()) _animatingToPageIndex = -1;
}

void MorvanelBook::FlipForward() {
    _flipBook->AnimateToNextPage(BookTurnMs);
}

void MorvanelBook::FlipBack() {
    _flipBook->AnimateToPreviousPage(BookTurnMs);
}

void MorvanelBook::SetLocationAndChapter() {
    for (const auto& page : _pages) {
        Current::Font::ApplyFont(Current::Font::FontType::Header, page->LocationChannel());
        page->LocationChannel().SetText(page->BookPageIndex % 2 == 1 ? Current::Game::Location
                                                                     : Current::Game::Chapter);
    }
}

void MorvanelBook::SetTime(const std::string& time) {
    _time = time;
    for (const auto& page : _pages)
        page->SetTime(time);
}

void MorvanelBook::SetCreditsText(const std::string& creditText) {
    _creditsText->SetText(creditText);
}

void MorvanelBook::RemoveBackPages() {
    while (auto* page = GetFirstPageWithPageID("BackPage")) {
        page->SetPageID("");
        std::erase_if(_pages, [page](const auto& p) { return p.get() == page; });
        Renumber();
        SetLocationAndChapter();
        _flipBook->RefreshSheetsContent();
    }
}

void MorvanelBook::ClearStoryPage() {
    for (const auto& page : _pages)
        if (page->PageID() == "Story") page->PageScrollViewer().SetContent(nullptr);
}

void MorvanelBook::OnDeleteRequest(const IODialog::FileEventArgs& e) {
    _saveFileToDelete = e.SaveFile;
    _confirmDeleteFile->SetMessage("Are you sure you want to delete " + e.SaveFile.ShownTitle() + "?");
    _confirmDeleteFile->Show();
}

void MorvanelBook::OnConfirmDelete(bool ok) {
    if (_saveFileToDelete && ok) {
        _saveFileToDelete->Delete();
        _saveGameDialog->Refresh();
        _restoreGameDialog->Refresh();
    }
    _saveFileToDelete.reset();
    // The asking dialog is still open: the command line must not take its keyboard.
    if (_saveGameDialog->IsShown() || _restoreGameDialog->IsShown())
        Current::Game::IsInputFocusActive = false;
}

bool MorvanelBook::IsDialogUp() const {
    const toolkit::Element* dialogs[] = {_saveGameDialog.get(),    _restoreGameDialog.get(),
                                         _confirmQuit.get(),       _confirmSaveBeforeRestart.get(),
                                         _confirmDeleteFile.get(), _notesDialog.get(),
                                         _userSettingsDialog.get()};
    // The survey stays in place under the first sheet once answered: it is up only while on view there.
    const bool survey = _demoGPEnter->IsVisible() && _flipBook->CurrentSheetIndex() == 0;
    return survey || std::any_of(std::begin(dialogs), std::end(dialogs),
                                 [](const toolkit::Element* dialog) { return dialog->IsVisible(); });
}

void MorvanelBook::ShowLoadError(const std::string& message) {
    _bookCover->ShowError(message);
}

void MorvanelBook::SetStoryAidPageArt(const std::string& artId) {
    _storyAid->SetPageArtID(artId);
}

void MorvanelBook::AddPageArtPage(const std::string& artId) {
    CreatePage("PageArt", Picture(artId));
}

void MorvanelBook::AddHints(const std::string& hints) {
    if (Link.AddHints) Link.AddHints(hints);
}

void MorvanelBook::ShowManual() {
    // A missing or broken manual goes back to the caller.
    _manual->Show();
}

void MorvanelBook::ShowStoryAidHints() {
    _storyAid->ShowHints();
}

void MorvanelBook::AddToPage(MorvanelBookPage& page, toolkit::ElementPtr element) {
    page.LayoutRoot().Children().Add(std::move(element));
}

void MorvanelBook::Input(const std::string& line) {
    if (Link.Input) Link.Input(line);
}

void MorvanelBook::RefreshContents() {
    _toc->Refresh();
}

void MorvanelBook::ShowSettings() {
    _userSettingsDialog->Show();
}

void MorvanelBook::ShowBookmarks() {
    for (auto* bookmark : {_bookmarkToc.get(), _bookmarkLoad.get(), _bookmarkSave.get()})
        bookmark->SetVisibility(toolkit::Visibility::Visible);
}

} // namespace Morvanel::UI::Controls
