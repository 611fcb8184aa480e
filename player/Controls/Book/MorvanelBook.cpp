/*
 * Assembles the book on screen and keeps its ordered pages, the spread in view and the overlays in
 * step. The constructor builds the controls, wires their events and appends the fixed pages;
 * OnLoaded then hands the page list to the flip control. Each report from that control reaches
 * OnPageTurned, which stores the visible page numbers in Current::Game and lets a pending FlipTo
 * take its next step. Page numbers start at 1 while positions in pages_ start at 0, so an
 * insertion or removal must be followed by Renumber, then SetLocationAndChapter, then a refresh of
 * the flip control.
 */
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

// Passed for one turn at a time, so a FlipTo across several sheets uses it again at each step.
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

// Bookmarks start collapsed and stay so until ShowBookmarks reveals them.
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

// The escape parameter decides what the Escape key means. The question about saving before a
// restart passes AnswersNothing, because its "No" is a real choice and not a way out.
std::shared_ptr<Confirm> MakeConfirm(const char* name, const char* title, const char* message, const char* ok,
                                     const char* cancel,
                                     Confirm::EscapeKey escape = Confirm::EscapeKey::AnswersCancel) {
    auto dialog = std::make_shared<Confirm>();
    dialog->SetEscapeKey(escape);
    dialog->SetName(name);
    dialog->SetTitle(title);
    dialog->SetMessage(message);
    dialog->SetOKText(ok);
    dialog->SetCancelText(cancel);
    return dialog;
}

} // namespace

// The order of the members matters here. dispatch_ takes references to two confirmations, and
// history_ reaches flipBook_ through this book, so both are built after them. The cover's callback
// uses dispatch_, which is built later than the cover, so it must not run before this constructor
// has got that far.
MorvanelBook::MorvanelBook()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), bookPagesGrid_(std::make_shared<toolkit::Grid>()),
      flipBook_(std::make_shared<FlipBook::UCBook>()), toc_(std::make_shared<TableOfContent>()),
      creditsText_(std::make_shared<toolkit::TextBlock>()),
      bookmarkToc_(MakeBookmark("BookmarkTOC", "BookmarkTOC", {0, 0, 0, 0})),
      bookmarkLoad_(MakeBookmark("BookmarkLoad", "", {1, 105, 0, 0})),
      bookmarkSave_(MakeBookmark("BookmarkSave", "", {2, 160, 0, 0})),
      bookCover_(std::make_shared<BookCover>([this] { dispatch_.RestartGame(); })),
      confirmQuit_(
          MakeConfirm("ConfirmQuitDialog", "Quit?", "Are you sure you want to quit?", "Quit", "Cancel")),
      confirmSaveBeforeRestart_(MakeConfirm("ConfirmSaveBeforeRestartDialog", "Save Game?",
                                            "Do you want to save the current game before restarting?", "Yes",
                                            "No", Confirm::EscapeKey::AnswersNothing)),
      saveGameDialog_(std::make_shared<IODialog::Save>()),
      restoreGameDialog_(std::make_shared<IODialog::Restore>()),
      confirmDeleteFile_(MakeConfirm("ConfirmDeleteFileDialog", "Delete File?", "", "Yes", "No")),
      wordDefBubble_(std::make_shared<Controls::SpeechBubble::Bubble>()),
      manual_(std::make_shared<Controls::Manual::ManualControl>()),
      notesDialog_(std::make_shared<Controls::IODialog::Notes>()), storyAid_(std::make_shared<StoryAid>()),
      userSettingsDialog_(std::make_shared<UserSettings::UserSettingsForm>()),
      demoGPEnter_(std::make_shared<Demographic::Enter>()),
      dispatch_(*this, *confirmQuit_, *confirmSaveBeforeRestart_),
      history_(*this, DocSystem::StorySpreadFill::WhenIdle) {
    SetWidth(Settings::BookWidth);
    SetHeight(600);
    SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetWidth(Settings::BookWidth);
    auto bookPicture = Picture("Book");
    bookPicture->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    bookPicture->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    layoutRoot_->Children().Add(bookPicture);
    bookPagesGrid_->SetName("BookPagesGrid");
    bookPagesGrid_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    bookPagesGrid_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    bookPagesGrid_->SetWidth(2 * Settings::BookPageWidth);
    bookPagesGrid_->SetHeight(Settings::BookPageHeight);
    bookPagesGrid_->SetMargin({Settings::BookPageOffsetLeft, Settings::BookPageOffsetTop, 0, 0});
    // The survey lies beneath the flip control, on the empty left side of the first sheet.
    demoGPEnter_->SetName("DemoGPEnter");
    demoGPEnter_->SetHeight(300);
    demoGPEnter_->SetMargin({80, 60, 0, 10});
    demoGPEnter_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    demoGPEnter_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    bookPagesGrid_->Children().Add(demoGPEnter_);
    flipBook_->SetName("FlipBook");
    bookPagesGrid_->Children().Add(flipBook_);
    layoutRoot_->Children().Add(bookPagesGrid_);
    wordDefBubble_->SetName("WordDefBubble");
    manual_->SetName("Manual");
    notesDialog_->SetName("NotesDialog");
    // The overlays, bottom to top.
    for (const toolkit::ElementPtr& e : std::initializer_list<toolkit::ElementPtr>{
             wordDefBubble_, bookmarkToc_, bookmarkLoad_, bookmarkSave_, bookCover_, manual_, saveGameDialog_,
             restoreGameDialog_, confirmQuit_, confirmSaveBeforeRestart_, confirmDeleteFile_, notesDialog_,
             userSettingsDialog_})
        layoutRoot_->Children().Add(e);
    bookCover_->SetName("BookCover");
    bookCover_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    bookCover_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    SetContent(layoutRoot_);

    // Registered before the pages are made; the destructor takes the registration back.
    Current::Game::SetMorvanelBook(this, this);

    flipBook_->OnPageTurned += [this](int left, int right) { OnPageTurned(left, right); };
    userSettingsDialog_->SetName("UserSettingsDialog");
    // The form's restart goes through the book's, so a running game is offered to be saved first.
    userSettingsDialog_->Restart = [this](SettingsChoices choices) {
        dispatch_.RestartForSettings(std::move(choices));
    };
    // A complete survey has unlocked the opening pages; the book turns to them.
    demoGPEnter_->Submitted += [this](Demographic::Enter&) { FlipForward(); };
    // No turn has been reported yet, so the survey's key handling is set once by hand for the
    // starting sheet.
    SyncSurveyLayer();
    saveGameDialog_->SetName("SaveGameDialog");
    restoreGameDialog_->SetName("RestoreGameDialog");
    saveGameDialog_->DeleteRequest +=
        [this](IODialog::Save&, const IODialog::FileEventArgs& e) { OnDeleteRequest(e); };
    restoreGameDialog_->DeleteRequest +=
        [this](IODialog::Restore&, const IODialog::FileEventArgs& e) { OnDeleteRequest(e); };
    // Both file dialogs share this one confirmation. OnDeleteRequest remembers which file was
    // meant, and the answer is applied to that file.
    confirmDeleteFile_->ConfirmAnswer +=
        [this](Confirm&, const Confirm::ConfirmAnswerEventArgs& a) { OnConfirmDelete(a.IsAnswerOK); };
    bookmarkToc_->Click += [this](Bookmark&) { dispatch_.BookmarkTOCClick(); };
    bookmarkLoad_->Click += [this](Bookmark&) { dispatch_.BookmarkLoadClick(); };
    bookmarkSave_->Click += [this](Bookmark&) { dispatch_.BookmarkSaveClick(); };
    toc_->TableOfContentAction +=
        [this](TableOfContent&, const TableOfContent::TableOfContentActionEventArgs& a) {
            dispatch_.Dispatch(a.Action);
        };

    // The fixed pages, in book order.
    auto front = CreatePage("FrontPage", Picture("TitlePage"));
    auto creditsPanel = std::make_shared<toolkit::StackPanel>();
    creditsPanel->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    creditsPanel->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    creditsPanel->Children().Add(Picture("CreditArt"));
    creditsText_->SetName("CreditsText");
    ApplyThemeStyle(*creditsText_, "CreditsText");
    creditsText_->SetWidth(Settings::BookPageInnerInnerContentWidth);
    creditsText_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    creditsText_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    creditsText_->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    creditsText_->SetMargin({20, 10, 0, 0});
    // Set after the theme style so that a main font colour, where there is one, wins over the
    // style's own.
    if (const auto& main = Current::Font::Main().Color) creditsText_->SetForeground(main);
    creditsPanel->Children().Add(creditsText_);
    auto credits = CreatePage("Credits", creditsPanel);
    toc_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    toc_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    auto toc = CreatePage("TOC", toc_);
    // The order of these calls fixes the numbers. Story becomes page 4 and StoryAid page 5, which
    // GoTo puts on the same sheet (4 / 2 = 5 / 2 = 2). The two misc pages become 6 and 7 and share
    // sheet 3. One more page in front would separate both pairs.
    auto story = CreatePage("Story");
    storyAid_->SetName("StoryAid");
    auto storyAid = CreatePage("StoryAid", storyAid_);
    auto miscLeft = CreatePage("MiscPageLeft", std::make_shared<toolkit::TextBlock>());
    auto miscRight = CreatePage("MiscPageRight", std::make_shared<toolkit::TextBlock>());
    // Plain pointers are enough, since pages_ owns the pages and RemoveBackPages erases only those
    // with the ID "BackPage".
    storyPage_ = story.get();
    miscPageLeft_ = miscLeft.get();
    miscPageRight_ = miscRight.get();
    // The story page is left out on purpose of this list and keeps its header, footer and flip
    // marker. The story-aid page below loses only the last two.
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
    // Cleared only while this book is still the registered one, so a book registered later keeps
    // its place.
    if (Current::Game::MorvanelBook() == this) Current::Game::SetMorvanelBook(nullptr, nullptr);
}

toolkit::Event<int, int>& MorvanelBook::PageTurned() {
    return flipBook_->OnPageTurned;
}

toolkit::Event<>& MorvanelBook::LeafLifting() {
    return flipBook_->LeafLifting;
}

// Makes a page but does not put it in pages_; the callers choose the position. The even flag is
// true for odd numbers, because it follows the zero-based position: page 7 stands at position 6
// and is a right-hand page.
std::shared_ptr<MorvanelBookPage> MorvanelBook::MakePage(const std::string& pageId, int number) {
    auto page = std::make_shared<MorvanelBookPage>(pageId, number);
    page->SetIsEvenPage(number % 2 == 1);
    page->DoubleClick += [this](MorvanelBookPage& p, const toolkit::MouseButtonEventArgs&) {
        // Reads BookPageIndex at the time of the click, not the number given at creation, so the
        // direction stays right after Renumber. Page 4 turns back and page 5 turns forward.
        if (p.BookPageIndex % 2 == 0)
            flipBook_->AnimateToPreviousPage(BookTurnMs);
        else
            flipBook_->AnimateToNextPage(BookTurnMs);
    };
    page->SetTime(time_);
    return page;
}

// Appends at the end, so the number is the count before the push plus one. Without content the
// page keeps its own scroll viewer as it is, as the story page does.
std::shared_ptr<MorvanelBookPage> MorvanelBook::CreatePage(const std::string& pageId,
                                                           toolkit::ElementPtr content) {
    auto page = MakePage(pageId, GetCount() + 1);
    if (content) {
        page->PageScrollViewer().SetContent(std::move(content));
        page->PageScrollViewer().SetVerticalScrollBarVisibility(toolkit::ScrollBarVisibility::Hidden);
        page->PageScrollViewer().SetHorizontalScrollBarVisibility(toolkit::ScrollBarVisibility::Hidden);
    }
    pages_.push_back(page);
    SetLocationAndChapter();
    return page;
}

void MorvanelBook::Renumber() {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->BookPageIndex = static_cast<int>(i) + 1;
        // The same rule as in MakePage, seen from the position: i = 0 is page 1, and its flag is
        // true.
        pages_[i]->SetIsEvenPage(i % 2 == 0);
        // The footers show the page numbers, so they follow every change of the order.
        pages_[i]->SetTime(time_);
    }
}

std::shared_ptr<MorvanelBookPage> MorvanelBook::CreatePageAtIndex(const std::string& pageId, int index) {
    // Read before the insertion, because the decision about moving the view needs the sheet that
    // was open until now.
    const int sheet = flipBook_->CurrentSheetIndex();
    auto page = MakePage(pageId, GetCount() + 1);
    // An index out of range is pulled to the nearest end: with 7 pages, 99 appends and -3 inserts
    // at the front. The number given to MakePage is only provisional, and Renumber replaces it.
    const auto position = std::clamp(index, 0, GetCount());
    pages_.insert(pages_.begin() + position, page);
    Renumber();
    SetLocationAndChapter();
    // Two inserted pages fill one sheet, so the view moves on only with every second one. Going
    // from 7 to 8 pages leaves the sheet alone; going from 8 to 9 moves it up by one, provided it
    // was at least index.
    if (sheet >= index && GetCount() % 2 == 1) flipBook_->SetCurrentSheetIndex(sheet + 1);
    flipBook_->RefreshSheetsContent();
    return page;
}

// The index is a position, so page number n is item n - 1. Positions outside the list yield null
// instead of failing.
toolkit::ElementPtr MorvanelBook::GetItem(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

// IDs need not be unique: several pages may be called "BackPage" or "PageArt", and the first in
// book order wins. The pointer is not owning and lasts only as long as the page does.
MorvanelBookPage* MorvanelBook::GetFirstPageWithPageID(std::string_view pageId) const {
    for (const auto& page : pages_)
        if (page->PageID() == pageId) return page.get();
    return nullptr;
}

void MorvanelBook::OnLoaded() {
    // Loaded comes again whenever the book is shown again: the pages stay where the reader left them.
    if (loaded_) return;
    loaded_ = true;
    // The flip control needs its page source before the jump or the turn below.
    flipBook_->SetData(this);
    // The story may have started before the book was first shown (the cover opens by itself after a
    // restart): it keeps its forward reach and its first history page.
    if (Current::Game::IsStoryRunning) {
        GoTo("BackPage");
        return;
    }
    Current::Game::LeftPageIndex = -1;
    Current::Game::RightPageIndex = 0;
    // With logging on, the book stays at the first sheet, and the survey's Submitted handler makes
    // the first turn instead. Otherwise the forward limit is raised first, since a turn beyond it
    // is refused.
    if (!Settings::LogEnabled) {
        Current::Game::MaxPageIndex = Current::Game::OpeningMaxPageIndex;
        FlipForward();
    }
}

void MorvanelBook::SyncSurveyLayer() {
    // The survey stays in place under the first sheet once answered: it holds the keys only while
    // that sheet is on view.
    if (flipBook_->CurrentSheetIndex() == 0)
        demoGPEnter_->SetModal(toolkit::ModalLayer{});
    else
        demoGPEnter_->SetModal(std::nullopt);
}

// The new numbers must be stored before the link is called and before ContinueFlipTo, which
// compares its target with them. ContinueFlipTo comes last because it may start another turn.
void MorvanelBook::OnPageTurned(int left, int right) {
    SyncSurveyLayer();
    Current::Game::LeftPageIndex = left;
    Current::Game::RightPageIndex = right;
    if (Link.PageTurned) Link.PageTurned();
    if (animatingToPageIndex_ != -1) ContinueFlipTo();
}

void MorvanelBook::GoTo(std::string_view pageId) {
    const auto* page = GetFirstPageWithPageID(pageId);
    if (!page || page->BookPageIndex < 1) return;
    // The jump replaces any turning under way: a pending FlipTo and a running turn alike.
    animatingToPageIndex_ = -1;
    // Integer division finds the sheet: page 1 is on sheet 0, pages 2 and 3 on sheet 1, pages 4
    // and 5 on sheet 2.
    flipBook_->JumpTo(page->BookPageIndex / 2);
}

bool MorvanelBook::IsOpenOnView(std::string_view pageId) const {
    const auto* page = GetFirstPageWithPageID(pageId);
    if (!page || animatingToPageIndex_ != -1 || flipBook_->IsTurning()) return false;
    return Current::Game::LeftPageIndex <= page->BookPageIndex &&
           page->BookPageIndex <= Current::Game::RightPageIndex;
}

// The ID is resolved to a number once, at the call. An unknown ID does nothing and leaves an
// earlier target pending.
void MorvanelBook::FlipTo(std::string_view pageId) {
    if (const auto* page = GetFirstPageWithPageID(pageId)) FlipTo(page->BookPageIndex);
}

// A new target replaces the one before it. The value -1 is reserved for "nothing pending".
void MorvanelBook::FlipTo(int pageNumber) {
    animatingToPageIndex_ = pageNumber;
    ContinueFlipTo();
}

// Takes at most one step towards the target and relies on OnPageTurned to call it again. With
// pages 2 and 3 in view and target 7, it turns to 4 and 5, is called again, turns to 6 and 7, and
// then finds 7 within the spread and clears the target.
void MorvanelBook::ContinueFlipTo() {
    const int n = animatingToPageIndex_;
    if (Current::Game::LeftPageIndex <= n && n <= Current::Game::RightPageIndex) {
        animatingToPageIndex_ = -1;
        return;
    }
    switch (FlipBook::FlipRules::Outcome(flipBook_->State(), FlipBook::FlipInput::FlipTo)) {
    case FlipBook::FlipOutcome::Turn:
        if (n > Current::Game::RightPageIndex)
            flipBook_->AnimateToNextPage(BookTurnMs);
        else
            flipBook_->AnimateToPreviousPage(BookTurnMs);
        break;
    case FlipBook::FlipOutcome::AfterTurn:
        return; // the running turn's end refreshes the flip control, which goes on from there
    default:
        break;
    }
    // The target waits only for a turn whose end refreshes the flip control. A refused step (forward
    // blocked, no sheet that way, a corner moving) drops it: left pending, any later refresh, however
    // caused, would start turning towards it out of the blue.
    if (!flipBook_->IsTurning()) animatingToPageIndex_ = -1;
}

// A single turn that leaves a pending FlipTo target untouched, as does FlipBack.
void MorvanelBook::FlipForward() {
    flipBook_->AnimateToNextPage(BookTurnMs);
}

void MorvanelBook::FlipBack() {
    flipBook_->AnimateToPreviousPage(BookTurnMs);
}

// Odd pages show the location and even pages the chapter. It covers all pages because one
// insertion changes the parity of every page behind it, so it must run after Renumber.
void MorvanelBook::SetLocationAndChapter() {
    for (const auto& page : pages_) {
        Current::Font::ApplyFont(Current::Font::FontType::Header, page->LocationChannel());
        page->LocationChannel().SetText(page->BookPageIndex % 2 == 1 ? Current::Game::Location
                                                                     : Current::Game::Chapter);
    }
}

void MorvanelBook::SetTime(const std::string& time) {
    // Kept so that MakePage and Renumber can give the current time to pages that are made or moved
    // later.
    time_ = time;
    for (const auto& page : pages_)
        page->SetTime(time);
}

void MorvanelBook::SetCreditsText(const std::string& creditText) {
    creditsText_->SetText(creditText);
}

void MorvanelBook::RemoveBackPages() {
    while (auto* page = GetFirstPageWithPageID("BackPage")) {
        // Done before the erase, which may destroy the page and leave this pointer dangling. A
        // holder elsewhere that keeps the page alive then no longer sees it as a history page. The
        // loop searches afresh each time.
        page->SetPageID("");
        std::erase_if(pages_, [page](const auto& p) { return p.get() == page; });
        Renumber();
        SetLocationAndChapter();
        flipBook_->RefreshSheetsContent();
    }
}

// Empties the page but leaves it in the list, so the numbers and storyPage_ stay valid.
void MorvanelBook::ClearStoryPage() {
    for (const auto& page : pages_)
        if (page->PageID() == "Story") page->PageScrollViewer().SetContent(nullptr);
}

void MorvanelBook::OnDeleteRequest(const IODialog::FileEventArgs& e) {
    // Stored as a copy, because the answer comes after this event and its arguments are over. A
    // second request replaces the first.
    saveFileToDelete_ = e.SaveFile;
    confirmDeleteFile_->SetMessage("Are you sure you want to delete " + e.SaveFile.ShownTitle() + "?");
    confirmDeleteFile_->Show();
}

void MorvanelBook::DeleteSaveFile(const Entities::SaveFile& file) {
    // The file goes first, so that both dialogs build their lists without it.
    file.Delete();
    saveGameDialog_->Refresh();
    restoreGameDialog_->Refresh();
}

void MorvanelBook::OnConfirmDelete(bool ok) {
    // A "No" deletes nothing but still falls through to the reset, so a later answer cannot act on
    // an old file.
    if (saveFileToDelete_ && ok) {
        if (Link.DeleteSaveFile)
            Link.DeleteSaveFile(*saveFileToDelete_);
        else
            DeleteSaveFile(*saveFileToDelete_);
    }
    // Reset only now, since the calls above receive a reference into this optional. A
    // Link.DeleteSaveFile handler that finishes its work later must keep its own copy.
    saveFileToDelete_.reset();
    // The asking dialog is still open: the command line must not take its keyboard.
    if (saveGameDialog_->IsShown() || restoreGameDialog_->IsShown())
        Current::Game::IsInputFocusActive = false;
}

void MorvanelBook::ShowLoadError(const std::string& message) {
    bookCover_->ShowError(message);
}

void MorvanelBook::SetStoryAidPageArt(const std::string& artId) {
    storyAid_->SetPageArtID(artId);
}

void MorvanelBook::AddPageArtPage(const std::string& artId) {
    // Each call appends another page with the same ID; an earlier art page is not replaced.
    CreatePage("PageArt", Picture(artId));
}

void MorvanelBook::AddHints(const std::string& hints) {
    // Without a linked handler the hints are dropped silently, as are lines given to Input.
    if (Link.AddHints) Link.AddHints(hints);
}

void MorvanelBook::ShowManual() {
    // A missing or broken manual goes back to the caller.
    manual_->Show();
}

void MorvanelBook::ShowStoryAidHints() {
    storyAid_->ShowHints();
}

void MorvanelBook::AddToPage(MorvanelBookPage& page, toolkit::ElementPtr element) {
    // The element joins the page's own layout grid, not its scrolled content, so replacing that
    // content does not remove it.
    page.LayoutRoot().Children().Add(std::move(element));
}

void MorvanelBook::Input(const std::string& line) {
    if (Link.Input) Link.Input(line);
}

void MorvanelBook::RefreshContents() {
    toc_->Refresh();
}

void MorvanelBook::ShowSettings(const SettingsChoices& carried) {
    userSettingsDialog_->Show(carried);
}

void MorvanelBook::StoreSettings(const SettingsChoices& choices) {
    choices.Store();
}

void MorvanelBook::ShowSettingsAgain(const SettingsChoices& choices) {
    userSettingsDialog_->Show(choices);
}

// Nothing in the book collapses the bookmarks again, and calling this repeatedly is harmless.
void MorvanelBook::ShowBookmarks() {
    for (auto* bookmark : {bookmarkToc_.get(), bookmarkLoad_.get(), bookmarkSave_.get()})
        bookmark->SetVisibility(toolkit::Visibility::Visible);
}

} // namespace Morvanel::UI::Controls
