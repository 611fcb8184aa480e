/*
 * Drives a whole book through a headless application and checks its page order, turning, history
 * pages, cover, contents entries, restart and quit. A test builds the book with ShowBook or by
 * hand, acts on it by clicks, keys or direct calls, moves time on with Advance or RunPending, and
 * then reads the book, the shared Game state and the fixture's records such as typed_ and
 * hostPage_. Settings and story hooks are set before the book is built, while Game::MaxPageIndex
 * is raised after ShowBook, which leaves it at 3 or, with the survey, at -1. Page n lies on sheet
 * n / 2, so sheet 0 shows page 1 alone on the right and sheet k shows pages 2k and 2k + 1.
 */
#include "BookFixture.h"

#include "Controls/Demographic/Enter.h"
#include "Controls/StoryAid/StoryAid.h"
#include "Controls/TableOfContent/Bookmark.h"
#include "Controls/TableOfContent/TableOfContent.h"
#include "Controls/UserSettings/FontPicker.h"
#include "Controls/UserSettings/UserSettingsForm.h"
#include "Current/StoryHandle.h"
#include "toolkit/core/Host.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/core/Style.h"

#include <algorithm>

namespace BookTests {
namespace {

using Current::Game;

// Forward turning is held back by comparing the right page with Game::MaxPageIndex. On the
// contents spread both are 3, so Page Down is refused, while turning back to sheet 0 stays
// possible.
TEST_F(BookFixture, FreshBookTurnsToTheContentsSpreadAndBlocksForwardTurning) {
    ShowBook();
    EXPECT_EQ(PageIds(), (std::vector<std::string>{"FrontPage", "Credits", "TOC", "Story", "StoryAid",
                                                   "MiscPageLeft", "MiscPageRight"}));
    // The cast gives the address of the book's BookLink base, so both sides of the comparison have
    // the same pointer type.
    EXPECT_EQ(&Game::Book(), static_cast<Current::BookLink*>(book_.get()));
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1);
    EXPECT_EQ(Game::LeftPageIndex, 2);
    EXPECT_EQ(Game::RightPageIndex, 3);
    EXPECT_EQ(Game::MaxPageIndex, 3);
    book_->FlipForward();
    app_.Advance(300);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1) << "Page Down does nothing before a story starts";
    book_->FlipBack();
    app_.Advance(300);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 0);
}

// Positions passed to CreatePageAtIndex count from 0 but page numbers count from 1, so a page
// inserted at 3 becomes page 4. Two insertions move the story from 4 to 6, and its footer has to
// be renumbered with it. Pages go in by twos because a single one would move the story to a
// right-hand side.
TEST_F(BookFixture, FootersAndSidesFollowEveryInsertionAndRemoval) {
    ShowBook();
    book_->SetTime("10:00");
    EXPECT_EQ(book_->GetFirstPageWithPageID("Story")->TimeChannel().Text(), "4");
    book_->CreatePageAtIndex("BackPage", 3);
    book_->CreatePageAtIndex("BackPage", 3);
    auto* story = book_->GetFirstPageWithPageID("Story");
    EXPECT_EQ(story->BookPageIndex, 6);
    EXPECT_EQ(story->TimeChannel().Text(), "6");
    EXPECT_FALSE(story->IsEvenPage()) << "the story page stays a left-hand page";
    EXPECT_EQ(book_->Pages()[3]->TimeChannel().Text(), "4");
    book_->RemoveBackPages();
    EXPECT_EQ(PageIds().size(), 7u);
    EXPECT_EQ(story->BookPageIndex, 4);
    EXPECT_EQ(story->TimeChannel().Text(), "4");
}

// An insertion before the pages on view shifts their numbers, so the sheet index must move along
// or the reader would see other text. With one pair in place the story is page 6 on sheet 3; the
// next pair makes it page 8 on sheet 4.
TEST_F(BookFixture, InsertedPairsKeepTheSpreadInViewFromTheStorySheetOn) {
    ShowBook();
    Game::MaxPageIndex = 999999;
    for (int i = 0; i < 2; ++i)
        book_->CreatePageAtIndex("BackPage", 3);
    book_->GoTo("Story");
    ASSERT_EQ(book_->FlipBook().CurrentSheetIndex(), 3);
    book_->CreatePageAtIndex("BackPage", 3);
    book_->CreatePageAtIndex("BackPage", 3);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 4);
    EXPECT_EQ(Game::LeftPageIndex, book_->GetFirstPageWithPageID("Story")->BookPageIndex);

    // On the contents spread (sheet 1) the view stays where it is.
    book_->GoTo("TOC");
    // The new pages become 4 and 5, behind pages 2 and 3 of the contents spread, so nothing on
    // view is renumbered and the sheet index stays at 1.
    book_->CreatePageAtIndex("BackPage", 3);
    book_->CreatePageAtIndex("BackPage", 3);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1);
}

TEST_F(BookFixture, GoToAndFlipToFindPagesByIdentity) {
    ShowBook();
    // The number of reports is taken before GoTo, so that a jump to a page already on view shows
    // up as no new report rather than only as an unchanged sheet.
    const auto count = reports_.size();
    book_->GoTo("TOC");
    EXPECT_EQ(reports_.size(), count) << "the contents page is already on view";
    book_->GoTo("Nowhere");
    book_->FlipTo(std::string_view("Nowhere"));
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1);

    // Lifts the limit of 3 that would otherwise refuse the first forward step from the contents
    // spread.
    Game::MaxPageIndex = 999999;
    book_->FlipTo(std::string_view("MiscPageLeft")); // page 6: two sheets ahead
    // A turn takes at most 150 ms, and FlipTo goes one sheet per turn. After the first turn the
    // target, page 6, is still pending on sheet 2; the second turn reaches sheet 3 and resets the
    // target to -1.
    app_.Advance(150);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 2);
    EXPECT_EQ(book_->AnimatingToPageIndex(), 6);
    app_.Advance(150);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 3);
    EXPECT_EQ(book_->AnimatingToPageIndex(), -1);
}

TEST_F(BookFixture, ARefusedFlipToStepDoesNotLeaveItsTargetPending) {
    ShowBook();
    book_->FlipTo(std::string_view("Story")); // forward is blocked at the contents spread
    EXPECT_EQ(book_->AnimatingToPageIndex(), -1);
    Game::MaxPageIndex = 999999;
    // Refreshing the sheets is a point where a pending target could be taken up again. The limit
    // has been raised by now, so a target left over from the refused step would turn the book
    // here.
    book_->FlipBook().RefreshSheetsContent();
    app_.Advance(300);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1) << "a later refresh starts no turn";
}

// A FlipTo made while a leaf is moving keeps its target and goes on when that turn ends, whichever
// way it leads. Where no turn is running that could carry it on, the target must be cleared at
// once.
TEST_F(BookFixture, AFlipToDuringATurnGoesOnAfterItOrIsDropped) {
    ShowBook();
    Game::MaxPageIndex = 999999;
    book_->FlipForward();
    book_->FlipTo(std::string_view("MiscPageRight")); // page 7, on sheet 3: waits for the running turn
    EXPECT_EQ(book_->AnimatingToPageIndex(), 7);
    app_.Advance(150);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 2);
    app_.Advance(150);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 3);
    EXPECT_EQ(book_->AnimatingToPageIndex(), -1);

    // Being refused, this call must leave no turn running, or the FlipBack that follows would not
    // start from a resting sheet 3.
    book_->FlipForward(); // nothing further: sheet 3 is the last one
    book_->FlipBack();
    book_->FlipTo(std::string_view("Story")); // back to page 4 while the back turn runs: same way, waits
    app_.Advance(300);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 2);
    EXPECT_EQ(book_->AnimatingToPageIndex(), -1);
    book_->FlipForward();
    book_->FlipTo(std::string_view("TOC")); // the other way while a forward turn runs: after it
    // The forward turn from sheet 2 completes first and lands on sheet 3. Only then do two back
    // turns lead to page 3 on sheet 1, hence the longer wait that follows.
    app_.Advance(150);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 3);
    app_.Advance(600);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1);
    EXPECT_EQ(book_->AnimatingToPageIndex(), -1);

    // A step refused while only a drop runs (no refresh will follow) is dropped.
    app_.MouseMove({40, 560}); // the left page's bottom-left corner square
    // Moving from the corner to the middle of the page lets the lifted corner fall back. That runs
    // an animation without changing the sheet, which is the state the next FlipTo has to meet.
    app_.MouseMove({300, 400});
    ASSERT_EQ(book_->FlipBook().LeftPage().Status(), Controls::FlipBook::PageStatus::DropAnimation);
    book_->FlipTo(std::string_view("FrontPage"));
    EXPECT_EQ(book_->AnimatingToPageIndex(), -1);
    app_.Advance(300);
    book_->FlipBook().RefreshSheetsContent();
    app_.Advance(300);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1) << "a later refresh starts no turn";
}

// Two clicks 100 ms apart on the same point count as a double click. The side decides the
// direction: the front page on the right leads from sheet 0 to 1, and the credits on the left lead
// back to 0.
TEST_F(BookFixture, DoubleClickTurnsForwardOnRightPagesAndBackOnLeftPages) {
    ShowBook();
    book_->FlipBook().SetCurrentSheetIndex(0);
    const auto front = app_.BoundsOf("rightPage");
    const toolkit::Point middle{front.X + front.Width / 2, front.Y + front.Height / 2};
    app_.Click(middle);
    app_.Advance(100);
    app_.Click(middle);
    app_.Advance(300);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1);
    // The bounds are read only after the first turn, since sheet 0 has no left-hand page to click.
    const auto left = app_.BoundsOf("leftPage");
    const toolkit::Point credits{left.X + left.Width / 2, left.Y + left.Height / 2};
    app_.Click(credits);
    app_.Advance(100);
    app_.Click(credits);
    app_.Advance(300);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 0);
}

TEST_F(BookFixture, TheFlipMarkerTurnsThePageItSitsOn) {
    ShowBook();
    Game::MaxPageIndex = 999999;
    // With no history pages the story is page 4, on the left of sheet 2, so a back turn from its
    // marker ends on sheet 1.
    book_->GoTo("Story");
    auto& marker = book_->GetFirstPageWithPageID("Story")->CtrlFlipButton();
    ASSERT_TRUE(marker.FlipBtn().IsVisible());
    ClickOnElement(marker.FlipBtn().ButtonText());
    app_.Advance(300);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1) << "the left-hand story page's marker turns back";
}

// The marker obeys the same limit as Page Down. With the limit at 1, equal to the right page of
// sheet 0, the click does nothing; with 3 there is room ahead and the same click reaches sheet 1.
TEST_F(BookFixture, TheRightHandFlipMarkerTurnsForwardOnlyWhileForwardTurningIsAllowed) {
    ShowBook();
    book_->FlipBook().SetCurrentSheetIndex(0);
    auto& marker = book_->GetFirstPageWithPageID("FrontPage")->CtrlFlipButton();
    marker.SetIsEnabled(true); // the fixed pages have none; this one stands for any right-hand page
    ASSERT_TRUE(marker.FlipBtn().IsVisible());
    EXPECT_EQ(marker.FlipBtn().Text(), ">");
    Game::MaxPageIndex = 1; // page 1 is on the right: forward turning is not allowed
    ClickOnElement(marker.FlipBtn().ButtonText());
    app_.Advance(300);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 0);
    Game::MaxPageIndex = 3;
    ClickOnElement(marker.FlipBtn().ButtonText());
    app_.Advance(300);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1);
}

// Story text for the history pages: sections S0 (oldest) ... of the given heights.
std::vector<DocSystem::HistorySection> Sections(std::size_t count, double height) {
    // Each section carries a function that builds its visuals on demand, so a page can be laid out
    // by height before anything is built. The name is captured by value because the function may
    // run long after the loop. For a count of 3 the sections are S0, S1 and S2, the last being the
    // newest.
    std::vector<DocSystem::HistorySection> sections;
    for (std::size_t i = 0; i < count; ++i) {
        sections.push_back({false, height, [name = "S" + std::to_string(i)]() -> DocSystem::HistoryVisuals {
                                auto grid = std::make_shared<toolkit::Grid>();
                                grid->SetName(name);
                                return {grid, nullptr};
                            }});
    }
    return sections;
}

// Tells whether a history page has been filled with a given section, looking only at the direct
// children of its scroll viewer's content. A page whose content is empty or not a panel counts as
// not holding it.
bool Holds(Controls::MorvanelBookPage& page, const std::string& section) {
    const auto* panel = dynamic_cast<const toolkit::Panel*>(page.PageScrollViewer().Content().get());
    if (!panel) return false;
    return std::any_of(panel->Children().begin(), panel->Children().end(),
                       [&](const toolkit::ElementPtr& e) { return e->Name() == section; });
}

// The pager lists its pages newest first, the reverse of the book's order. Of S0 to S9, the story
// page keeps S9 and S8, pages[0] takes S7 and S6 as page 7, and pages[3] takes S1 and S0 as page
// 4. Pages far from the spread on view exist but stay unfilled until the reader turns back.
TEST_F(BookFixture, HistoryPagesGoBehindTheContentsPageAndFillWhenTheReaderTurnsBack) {
    ShowBook();
    // Even a single short section creates a full pair of history pages, which keeps the story page
    // on the left.
    book_->History().Do(Sections(1, 100));
    EXPECT_EQ(PageIds(), (std::vector<std::string>{"FrontPage", "Credits", "TOC", "BackPage", "BackPage",
                                                   "Story", "StoryAid", "MiscPageLeft", "MiscPageRight"}));
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1) << "the contents spread stays in view";
    ClickOn("BtnStartNewGame");
    EXPECT_EQ(Game::LeftPageIndex, 4) << "the first history page";
    book_->GoTo("Story");

    // Two sections stay on the story page, two more fill each history page: 8 need 4 history pages.
    book_->History().Do(Sections(10, 200));
    auto* story = book_->GetFirstPageWithPageID("Story");
    EXPECT_EQ(story->BookPageIndex, 8);
    EXPECT_EQ(Game::LeftPageIndex, 8) << "the story spread stays in view";
    EXPECT_EQ(story->TimeChannel().Text(), "8");
    const auto& pages = book_->History().Pages();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_TRUE(Holds(*pages[0], "S7"));
    EXPECT_FALSE(Holds(*pages[3], "S0")) << "at the story spread only two pages are filled";

    // Turns from pages 8 and 9 to pages 6 and 7, the first spread made of history alone, which is
    // what sets off the filling of the remaining pages.
    book_->FlipBack();
    app_.Advance(300);
    EXPECT_EQ(Game::RightPageIndex, 7);
    EXPECT_TRUE(Holds(*pages[3], "S0")) << "turning back fills them all";
    EXPECT_EQ(pages[3]->BookPageIndex, 4) << "the oldest text follows the contents page";

    // A restored game's replay: the book removes its history pages, the pager starts afresh.
    book_->RemoveBackPages();
    // Two sections of 300 do not fit on one page, although two of 200 did. S2 therefore stays on
    // the story page, and S1 and S0 take a history page each.
    book_->History().Do(Sections(3, 300));
    ASSERT_EQ(book_->History().Pages().size(), 2u);
    EXPECT_TRUE(Holds(*book_->History().Pages()[0], "S1"));
    EXPECT_TRUE(Holds(*book_->History().Pages()[1], "S0"));
    // Counts the pages in the book as well as in the pager, so that history pages left over from
    // before the removal would be noticed.
    const auto ids = PageIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "BackPage"), 2);
}

// The styles are put into the host's resources before ShowBook, because the book's elements take
// them from there by name.
TEST_F(BookFixture, TheThemesStylesDressTheCoverTheCreditsAndThePageViewers) {
    const auto textStyle = [](double size) {
        auto style = std::make_shared<toolkit::Style>();
        // The size is captured by value since the style outlives this call. The type test makes
        // the setter do nothing on elements other than text blocks.
        style->Setters = [size](toolkit::Element& e) {
            if (auto* text = e.As<toolkit::TextBlock>()) text->SetFontSize(size);
        };
        return toolkit::StylePtr(style);
    };
    auto viewerStyle = std::make_shared<toolkit::Style>();
    viewerStyle->Setters = [](toolkit::Element& e) {
        if (auto* viewer = e.As<toolkit::ScrollViewer>()) {
            viewer->SetBorderThickness(1);
            viewer->SetScrollBarSize(18);
        }
    };
    auto& resources = toolkit::Host::Current().Resources();
    resources.Add("LoadingText", textStyle(17));
    resources.Add("CreditsText", textStyle(12));
    resources.Add("ScrollViewerStyle1", toolkit::StylePtr(viewerStyle));
    ShowBook(false);
    EXPECT_EQ(book_->Cover().LoadingText().Font().Size, 17);
    auto* credits = dynamic_cast<toolkit::TextBlock*>(book_->FindName("CreditsText"));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->Font().Size, 12);
    auto& viewer = book_->GetFirstPageWithPageID("StoryAid")->PageScrollViewer();
    EXPECT_EQ(viewer.ScrollBarSize(), 18);
    // The style asks for a border of 1 and a scroll bar of 18. Only the second survives, because
    // the page's own border setting wins over the style.
    EXPECT_EQ(viewer.BorderThickness(), toolkit::Thickness(0)) << "the page's viewer has no border";
}

TEST_F(BookFixture, TheStoryAidPageTheSettingsFormAndTheHintsAreTheBooksOwn) {
    ShowBook();
    EXPECT_EQ(book_->GetFirstPageWithPageID("StoryAid")->PageScrollViewer().Content().get(),
              static_cast<toolkit::Element*>(&book_->StoryAidControl()));
    book_->SetStoryAidPageArt("Theme_Harbour");
    EXPECT_EQ(book_->StoryAidControl().PageArtID(), "Theme_Harbour");
    EXPECT_FALSE(app_.IsShown("UserSettingsDialog"));
    book_->Dispatch().Dispatch(TableOfContentAction::Settings);
    app_.RunPending();
    EXPECT_TRUE(app_.IsShown("UserSettingsDialog"));
    book_->UserSettingsDialog().Hide();
    Game::IsStoryRunning = true;
    Game::MaxPageIndex = 999999;
    book_->Dispatch().Dispatch(TableOfContentAction::Hints);
    app_.RunPending();
    // Asking for hints also turns the book from the contents to the story spread, so the hints
    // appear beside the story text.
    EXPECT_EQ(Game::LeftPageIndex, book_->GetFirstPageWithPageID("Story")->BookPageIndex);
    EXPECT_TRUE(app_.IsShown("HintControl"));
    EXPECT_FALSE(app_.IsShown("DemoGPEnter")) << "no survey in this game";
}

TEST_F(BookFixture, TheIntroductionOpensTheManualAndTheOverlaysStartCollapsed) {
    // The default contents list has no introduction entry, so the setting must name it before the
    // book builds its list.
    Settings::TOCs = "Introduction";
    ShowBook();
    for (const char* name : {"WordDefBubble", "Manual", "NotesDialog"})
        EXPECT_FALSE(app_.IsShown(name)) << name;
    ClickOn("BtnIntroduction");
    app_.RunPending();
    EXPECT_TRUE(app_.IsShown("Manual"));
    EXPECT_EQ(app_.TextOf("Title"), "How to Read Vellamore");
}

// With logging on, the book makes no opening turn and stays on sheet 0, where the survey is. The
// limit of -1 lies below page 1, so no forward turn is possible until the survey lets the reader
// on.
TEST_F(BookFixture, WithTheSurveyTheBookWaitsOnTheFirstSheetAndTheFormTakesTheMouse) {
    Settings::LogEnabled = true;
    ShowBook();
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 0);
    EXPECT_EQ(Game::MaxPageIndex, -1);
    ASSERT_TRUE(app_.IsShown("DemoGPEnter"));
    const auto r = app_.BoundsOf("GndrMale");
    const auto* hit = app_.GetHost().HitTest({r.X + r.Width / 2, r.Y + r.Height / 2});
    // The element hit is usually a part deep inside the form, so the walk goes up through its
    // parents looking for the form itself. If nothing is hit, the loop does not run and the check
    // fails.
    bool inForm = false;
    for (const auto* e = hit; e; e = e->Parent())
        inForm = inForm || e == &book_->DemoGPEnter();
    EXPECT_TRUE(inForm) << "the empty left half of the first sheet lets the mouse through";
}

// The survey counts as a dialog by the sheet on view, not by its own visibility. After the jump to
// sheet 1 it is still visible, yet it must no longer be the modal layer, or it would keep the keys
// from the book.
TEST_F(BookFixture, TheSurveyHoldsTheKeysAsADialogOnlyWhileItsSheetIsOnView) {
    Settings::LogEnabled = true;
    ShowBook();
    ASSERT_TRUE(app_.IsShown("DemoGPEnter"));
    EXPECT_EQ(app_.GetHost().ActiveModalLayer(), &book_->DemoGPEnter());
    EXPECT_TRUE(Game::IsDialogUp());
    // Twelve presses are meant to carry the focus round the form, so that a step out of it at
    // either end would be seen.
    for (int i = 0; i < 12; ++i) {
        app_.Key(toolkit::Keys::Tab);
        EXPECT_TRUE(toolkit::ModalLayers::Contains(book_->DemoGPEnter(), app_.GetHost().FocusedElement()))
            << "Tab " << i + 1 << " stays in the survey";
    }
    // Answered, it stays in place under the first sheet, and the book turns past it.
    book_->FlipBook().JumpTo(1);
    app_.RunPending();
    EXPECT_TRUE(book_->DemoGPEnter().IsVisible());
    EXPECT_EQ(app_.GetHost().ActiveModalLayer(), nullptr);
    EXPECT_FALSE(Game::IsDialogUp());
}

// One way of opening the cover. In the cases used, opensAtReady is true when either the setting or
// the restart flag is on; otherwise the reader has to click.
struct CoverCase {
    const char* name;
    bool autoOpen;
    bool restartFlag;
    bool opensAtReady;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class CoverTest : public BookFixture, public ::testing::WithParamInterface<CoverCase> {};

// Readiness of the story is the gate: a click before it is ignored, and after it the cover opens
// by itself or changes its text to invite a click. Opening and starting are separate, so the
// automatic setting opens the cover without starting a story, while the restart flag does both.
TEST_P(CoverTest, OpensByClickByTheSettingOrByTheRestartFlag) {
    const auto& c = GetParam();
    Settings::AutoOpenBookCover = c.autoOpen;
    if (c.restartFlag) Settings::SetIsRestartingGame(true);
    ShowBook(false);
    // A started story jumps to the first history page, so a pair must exist before the story
    // becomes ready for the restart case to have a place to land.
    book_->CreatePageAtIndex("BackPage", 3);
    book_->CreatePageAtIndex("BackPage", 3);
    EXPECT_EQ(app_.TextOf("LoadingText"), "The Story Is Loading. Please Wait...");
    ClickOn("LoadingText");
    EXPECT_FALSE(book_->Cover().IsOpen()) << "a click before the story is ready does nothing";
    Game::SetIsStoryReady(true);
    app_.RunPending();
    EXPECT_EQ(book_->Cover().IsOpen(), c.opensAtReady);
    if (!c.opensAtReady) {
        EXPECT_EQ(app_.TextOf("LoadingText"), "Click To Begin...");
        ClickOn("BookCoverImage");
        EXPECT_TRUE(book_->Cover().IsOpen());
    }
    EXPECT_FALSE(book_->IsVisible() && book_->Cover().IsVisible());
    // Opening the cover uses up the stored flag, so a later load of the page does not start the
    // story by itself again.
    EXPECT_FALSE(Settings::IsRestartingGame());
    EXPECT_EQ(Game::IsStoryRunning, c.restartFlag) << "only a restart starts the story by itself";
    if (c.restartFlag) {
        EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), SheetOf("BackPage"));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, CoverTest,
                         ::testing::Values(CoverCase{"Click", false, false, false},
                                           CoverCase{"AutoOpen", true, false, true},
                                           CoverCase{"RestartFlag", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The automatic opening is switched on to show that a load error outranks it: even when the story
// is reported ready, the message stays and the cover remains closed.
TEST_F(BookFixture, AStoryThatFailedToLoadShowsItsErrorOnTheClosedCover) {
    Settings::AutoOpenBookCover = true;
    ShowBook(false);
    book_->ShowLoadError("The story file is damaged.");
    Game::SetIsStoryReady(true);
    app_.RunPending();
    EXPECT_EQ(app_.TextOf("LoadingText"), "The story file is damaged.");
    EXPECT_FALSE(book_->Cover().IsOpen());
}

TEST_F(BookFixture, ContentsEntriesFollowTheSettingAndStartDisabled) {
    ShowBook();
    std::vector<std::string> shown;
    // Hidden entries and children that are not text buttons are passed over, so the list compared
    // is what the reader can see, in its order on the page.
    for (const auto& child : book_->Toc().ContentList().Children())
        if (child->IsVisible() && dynamic_cast<Controls::TextButton*>(child.get()))
            shown.push_back(dynamic_cast<Controls::TextButton&>(*child).Text());
    EXPECT_EQ(shown, (std::vector<std::string>{"Start a New Game", "Review The Game Map", "Load A Saved Game",
                                               "Save The Current Game", "Get Hints", "Continue Game",
                                               "Settings", "Quit"}));
    for (const char* name : {"BtnContinueGame", "BtnSaveGame", "BtnRestoreGame", "BtnMap", "BtnHints"})
        EXPECT_FALSE(book_->Toc().Entry(name).Enabled()) << name;
    ClickOn("BtnSaveGame");
    EXPECT_TRUE(typed_.empty()) << "a disabled entry raises nothing";
}

// The start jumps to page 4, the first history page, on sheet 2. Continuing goes to the story
// instead, which the inserted pair has moved to page 6 on sheet 3.
TEST_F(BookFixture, StartingANewGameEnablesTheEntriesShowsTheBookmarksAndJumpsToTheHistory) {
    ShowBook();
    book_->CreatePageAtIndex("BackPage", 3);
    book_->CreatePageAtIndex("BackPage", 3);
    ClickOn("BtnStartNewGame");
    EXPECT_TRUE(Game::IsStoryRunning);
    EXPECT_EQ(Game::MaxPageIndex, 999999);
    EXPECT_EQ(Game::GameMode, GameModes::Story);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 2);
    EXPECT_TRUE(book_->Toc().Entry("BtnContinueGame").Enabled());
    EXPECT_TRUE(book_->BookmarkTOC().IsVisible());
    ClickOn("BookmarkTOC");
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 1);
    ClickOn("BtnSaveGame");
    ClickOn("BtnRestoreGame");
    EXPECT_EQ(typed_, (std::vector<std::string>{"save", "restore"}));
    ClickOn("BtnContinueGame");
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), SheetOf("Story"));
}

class HandledMap : public StoryHandle {
public:
    // Returning true tells the book that the choice has been dealt with. Only the map is claimed
    // here, so the other choices are recorded and then go on to the book's own handling.
    bool TocSelect(TocArgs& args) override {
        Choices.push_back(args.TocItem);
        return args.TocItem == TableOfContentAction::Map;
    }
    std::vector<TableOfContentAction> Choices;
};

TEST_F(BookFixture, TheStoryHooksSeeEveryChoiceAndMayHandleIt) {
    auto hooks = std::make_shared<HandledMap>();
    Game::StoryHandle = hooks;
    ShowBook();
    book_->CreatePageAtIndex("BackPage", 3);
    book_->CreatePageAtIndex("BackPage", 3);
    ClickOn("BtnStartNewGame");
    // The start has moved the view to the history pages, so the contents must be brought back
    // before their entries can be clicked. This jump is not a choice and does not reach the hook.
    book_->GoTo("TOC");
    ClickOn("BtnMap");
    ClickOn("BtnQuit");
    EXPECT_EQ(hooks->Choices,
              (std::vector<TableOfContentAction>{TableOfContentAction::StartNewGame,
                                                 TableOfContentAction::Map, TableOfContentAction::Quit}));
    // Quit was not claimed by the hook, so the book still asks its usual question.
    EXPECT_TRUE(book_->ConfirmQuitDialog().IsShown());
}

// The reader has typed lines; "Start a New Game" asks whether to save first.
class RestartTest : public BookFixture {
protected:
    // Sets by hand the state of a game with typed lines. IsStoryChanged has to be set before
    // RestartGameInit, since it decides whether the question about saving is asked. ShowBook comes
    // first, because it sets the page limit itself.
    void StartRunningStory() {
        ShowBook();
        Game::IsStoryRunning = true;
        Game::IsStoryChanged = true;
        Game::MaxPageIndex = 999999;
        book_->RestartGameInit();
        app_.RunPending();
    }
};

// Refusing the save still restarts. The flag is stored for the reloaded page, which then opens its
// cover and starts the story unaided.
TEST_F(RestartTest, NoResetsTheHostPageWithTheRestartFlagStored) {
    StartRunningStory();
    ASSERT_TRUE(book_->ConfirmSaveBeforeRestartDialog().IsShown());
    EXPECT_EQ(Game::GameMode, GameModes::Restart);
    EXPECT_FALSE(Game::IsInputFocusActive);
    ClickOnElement(book_->ConfirmSaveBeforeRestartDialog().CancelButton());
    EXPECT_FALSE(book_->ConfirmSaveBeforeRestartDialog().IsShown());
    EXPECT_EQ(hostPage_->ResetCalls, 1);
    EXPECT_TRUE(Settings::IsRestartingGame());
    EXPECT_TRUE(typed_.empty());
}

// The restart is spread over several story inputs: the line request sends the save command, and
// only the report that the save was stored resets the host page. The mode stays at Restart in
// between, so the pending restart is not forgotten while the turn is computed.
TEST_F(RestartTest, YesSavesFirstAndRestartsWhenTheSaveWasStored) {
    StartRunningStory();
    book_->ConfirmSaveBeforeRestartDialog().ConfirmAnswer.Raise(book_->ConfirmSaveBeforeRestartDialog(),
                                                                {true});
    EXPECT_TRUE(typed_.empty()) << "the save goes with the story's next line request";
    book_->Dispatch().StoryInput(Controls::FlowInput::LineRequest);
    EXPECT_EQ(typed_, (std::vector<std::string>{"save"}));
    EXPECT_EQ(hostPage_->ResetCalls, 0);
    EXPECT_EQ(Game::GameMode, GameModes::Restart);
    book_->Dispatch().StoryInput(Controls::FlowInput::TurnComputing);
    book_->Dispatch().StoryInput(Controls::FlowInput::SaveStored);
    EXPECT_EQ(hostPage_->ResetCalls, 1);
    EXPECT_TRUE(Settings::IsRestartingGame());
}

// A save that fails or is cancelled must not cost the reader the game, so the pending restart is
// given up, the mode returns to Story and no flag is left behind.
TEST_F(RestartTest, YesThenASaveNotStoredKeepsTheGame) {
    StartRunningStory();
    book_->ConfirmSaveBeforeRestartDialog().ConfirmAnswer.Raise(book_->ConfirmSaveBeforeRestartDialog(),
                                                                {true});
    book_->Dispatch().StoryInput(Controls::FlowInput::LineRequest);
    book_->Dispatch().StoryInput(Controls::FlowInput::SaveNotStored);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
    EXPECT_FALSE(Settings::IsRestartingGame());
    EXPECT_EQ(Game::GameMode, GameModes::Story);
}

// "Save Settings and Restart" with a game the reader has played: nothing is stored and nothing
// reloads until "Save Game?" is answered.
TEST_F(RestartTest, SettingsOkWithAPlayedGameAsksSaveGameFirst) {
    // StartRunningStory is not used here because it opens the save question itself, while in this
    // case the settings form has to be what brings it up.
    ShowBook();
    Game::IsStoryRunning = true;
    Game::IsStoryChanged = true;
    book_->ShowSettings({});
    app_.RunPending();
    // The text size set to 20, the first entry of the sizes being 7.
    book_->UserSettingsDialog().Row(1).FontSizeList().OnUserSelect(20 - 7);
    ClickOnElement(book_->UserSettingsDialog().OKButton());
    EXPECT_FALSE(book_->UserSettingsDialog().IsShown());
    ASSERT_TRUE(book_->ConfirmSaveBeforeRestartDialog().IsShown());
    EXPECT_EQ(hostPage_->ResetCalls, 0);
    // Empty at this point shows that the new settings are held back while the question is open;
    // they are read back as size 20 only after the answer.
    EXPECT_TRUE(Storage::Settings::Get("FontText").empty());
    ClickOnElement(book_->ConfirmSaveBeforeRestartDialog().CancelButton());
    EXPECT_EQ(hostPage_->ResetCalls, 1);
    EXPECT_EQ(Morvanel::UI::UserSettings::FontText().Size, 20);
    EXPECT_FALSE(Settings::IsRestartingGame()) << "the cover waits for the reader";
}

// When the host page cannot be reset, the restart has to be undone completely. A mode left at
// Restart, or a flag left in storage, would affect a game that is still running.
TEST_F(RestartTest, WithoutAWorkingResetTheStoryGoesOn) {
    hostPage_->HasResetStory = false;
    StartRunningStory();
    book_->ConfirmSaveBeforeRestartDialog().ConfirmAnswer.Raise(book_->ConfirmSaveBeforeRestartDialog(),
                                                                {false});
    EXPECT_EQ(Game::GameMode, GameModes::Story) << "no line is ever answered as a restart";
    EXPECT_FALSE(Settings::IsRestartingGame());
}

// One answer to the quit question with the settings behind it. A confirmed quit calls the host
// page when closing is set or the address is empty; otherwise it navigates, but only to an
// absolute address. A bare "example.org" therefore does neither.
struct QuitCase {
    const char* name;
    bool answerQuit;
    bool closeWindowOnQuit;
    const char* quitUrl;
    bool callsQuitStory;
    bool navigates;
};

void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class QuitTest : public BookFixture, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, QuitsThroughTheHostPageOrTheAddressOnlyWhenConfirmed) {
    const auto& c = GetParam();
    Settings::CloseWindowOnQuit = c.closeWindowOnQuit;
    Settings::QuitUrl = c.quitUrl;
    ShowBook();
    ClickOn("BtnQuit");
    ASSERT_TRUE(book_->ConfirmQuitDialog().IsShown());
    EXPECT_EQ(book_->ConfirmQuitDialog().Message(), "Are you sure you want to quit?");
    auto& dialog = book_->ConfirmQuitDialog();
    // The cast gives both branches of the conditional the common type Element, so the chosen
    // button can be passed on by reference.
    ClickOnElement(c.answerQuit ? static_cast<toolkit::Element&>(dialog.OKButton()) : dialog.CancelButton());
    EXPECT_FALSE(book_->ConfirmQuitDialog().IsShown());
    const auto& calls = app_.Backend().WindowCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "quitStory"), c.callsQuitStory ? 1 : 0);
    EXPECT_EQ(app_.Backend().Navigations().size(), c.navigates ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuitTest,
    ::testing::Values(QuitCase{"Cancel", false, false, "", false, false},
                      QuitCase{"EmptyAddress", true, false, "", true, false},
                      QuitCase{"CloseWindow", true, true, "https://example.org/", true, false},
                      QuitCase{"Address", true, false, "https://example.org/", false, true},
                      QuitCase{"NotAbsolute", true, false, "example.org", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The turns and jumps that meet while something else is under way.
class BookTurnsTest : public BookFixture {
protected:
    // Adds a whole sheet of history, pages 4 and 5 when first called. The story moves by two pages
    // and so stays on the left.
    void AddHistoryPair() {
        book_->CreatePageAtIndex("BackPage", 3);
        book_->CreatePageAtIndex("BackPage", 3);
    }
    std::pair<int, int> OnView() const { return {Game::LeftPageIndex, Game::RightPageIndex}; }
};

TEST_F(BookTurnsTest, ARestartLandsOnTheFirstHistoryPageWhileTheOpeningTurnStillRuns) {
    // After "restart" the reloaded book starts its opening turn, and the cover opens by itself as
    // soon as the story is ready: the first start's jump must not be moved on by that turn.
    Settings::SetIsRestartingGame(true);
    // The book is built and shown without ShowBook so that its opening turn is still running when
    // the story becomes ready.
    book_ = std::make_shared<MorvanelBook>();
    app_.Show(book_);
    ASSERT_TRUE(book_->FlipBook().IsTurning());
    AddHistoryPair();
    Game::SetIsStoryReady(true);
    // The first 20 ms fall within the opening turn, so the jump to the history page meets a moving
    // leaf. The 400 ms after that let the turn run out, and the view must still be on pages 4 and
    // 5.
    app_.Advance(20);
    app_.Advance(400);
    EXPECT_TRUE(Game::IsStoryRunning);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), SheetOf("BackPage"));
    EXPECT_EQ(OnView(), std::make_pair(4, 5));
}

// After 40 ms the leaf is still on its way from pages 4 and 5 to 2 and 3. The jump to the contents
// has to end that turn, or its completion would count one more sheet back from the contents.
TEST_F(BookTurnsTest, TheContentsBookmarkRightAfterPageUpEndsOnTheContents) {
    ShowBook();
    AddHistoryPair();
    ClickOn("BtnStartNewGame");
    ASSERT_EQ(OnView(), std::make_pair(4, 5));
    book_->FlipBack();
    app_.Advance(40);
    ClickOn("BookmarkTOC");
    app_.Advance(400);
    EXPECT_EQ(OnView(), std::make_pair(2, 3)) << "not one sheet beyond, on the front page";
    EXPECT_FALSE(book_->FlipBook().LeftPage().FaceLayer().Clip().has_value()) << "the leaf lies flat";
}

// Showing a book normally sets the limit to 3 and turns to the contents. When the story was
// started before that, both steps must be left out, or the reader would lose the history page and
// be unable to turn forward.
TEST_F(BookTurnsTest, AStoryStartedBeforeTheBookShowsKeepsItsReachAndItsHistoryPage) {
    Settings::SetIsRestartingGame(true);
    book_ = std::make_shared<MorvanelBook>();
    AddHistoryPair();
    Game::SetIsStoryReady(true); // the cover opens by itself and starts the story
    ASSERT_TRUE(Game::IsStoryRunning);
    app_.Show(book_);
    app_.Advance(400);
    EXPECT_EQ(Game::MaxPageIndex, 999999);
    EXPECT_EQ(OnView(), std::make_pair(4, 5));
    book_->FlipForward();
    app_.Advance(400);
    EXPECT_EQ(OnView(), std::make_pair(6, 7)) << "forward turning is free";
    // Raising Loaded by hand repeats the first-show handling on a book already in use, which must
    // not move the view from pages 6 and 7.
    book_->Loaded.Raise(); // shown again: the reader stays where they were
    app_.Advance(400);
    EXPECT_EQ(OnView(), std::make_pair(6, 7));
}

// Seven pairs make 7 + 14 = 21 pages, so sheet 10 with pages 20 and 21 is the last. Removing the
// history leaves 7 pages, and the index has to come down to 7 / 2 = 3, because sheet 10 no longer
// exists.
TEST_F(BookTurnsTest, RemovingTheHistoryPagesKeepsTheSheetWithinTheBook) {
    ShowBook();
    for (int i = 0; i < 7; ++i)
        AddHistoryPair();
    ClickOn("BtnStartNewGame");
    book_->FlipBook().SetCurrentSheetIndex(10);
    ASSERT_EQ(OnView(), std::make_pair(20, 21));
    book_->RemoveBackPages();
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), 3);
    EXPECT_EQ(OnView(), std::make_pair(6, 7));
    // Checks the content actually placed on the right side, since correct page numbers alone would
    // not show that the sheets had been refilled after the removal.
    EXPECT_EQ(book_->FlipBook().RightPage().Page0().Content().get(), book_->Pages().back().get())
        << "the last page shows, not an empty side";
}

} // namespace
} // namespace BookTests
