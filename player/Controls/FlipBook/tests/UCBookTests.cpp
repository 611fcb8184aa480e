/*
 * Runs the whole book control in a headless application, with simulated mouse input and a clock
 * the tests advance by hand. The fixture shows a book fed from an in-memory page source and
 * records each report of the visible pages, so a test can follow a gesture from the mouse event
 * through the flip page's status to the sheet the book ends on. Loading a source and then running
 * pending work must come before mouse input, which needs a laid-out book. Player-wide state is
 * reset around each test because the book's turning rules read it.
 */
#include "Controls/FlipBook/CurlGeometry.h"
#include "Controls/FlipBook/IPageIdentity.h"
#include "Controls/FlipBook/UCBook.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace Morvanel::UI;
using namespace Morvanel::UI::Controls::FlipBook;
using toolkit::headless::HeadlessApp;

namespace {

constexpr double W = 381;
constexpr double H = 538;

class NamedPage : public toolkit::Grid, public IPageIdentity {
public:
    // A book page takes the mouse over its whole box (its tint layer has a background).
    explicit NamedPage(std::string id) : id_(std::move(id)) {
        SetBackground(toolkit::SolidBrush({0, 255, 255, 255}));
    }
    const std::string& PageIdentity() const override { return id_; }

private:
    std::string id_;
};

// Page source whose item list is open to the tests, so they can compare elements by identity or
// insert pages behind the book's back. An index outside the list gives null.
class Pages : public IDataProvider {
public:
    explicit Pages(int count) {
        for (int i = 0; i < count; ++i)
            Add();
    }
    void Add(std::string id = "") {
        auto page = std::make_shared<NamedPage>(std::move(id));
        // The name is taken before the page is appended, so it carries the page's own index.
        page->SetName("item" + std::to_string(items.size()));
        items.push_back(page);
    }
    toolkit::ElementPtr GetItem(int index) override {
        return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : nullptr;
    }
    int GetCount() override { return static_cast<int>(items.size()); }
    std::vector<toolkit::ElementPtr> items;
};

class UCBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayerState();
        // High enough that forward turning is not held back unless a test lowers it.
        Current::Game::MaxPageIndex = 999999;
        book_ = std::make_shared<UCBook>();
        book_->SetWidth(2 * W);
        book_->SetHeight(H);
        book_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        book_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        // Connected before the book is shown so that no report is missed. It also copies the
        // visible pages into the player state, which the book itself does not do here, so that a
        // page limit set by a test is met by current page numbers.
        book_->OnPageTurned += [this](int left, int right) {
            reports_.emplace_back(left, right);
            Current::Game::LeftPageIndex = left;
            Current::Game::RightPageIndex = right;
        };
        app_.Show(book_);
    }
    void TearDown() override { ResetPlayerState(); }

    void Load(int count) {
        // The source is replaced in place and keeps its address. SetData is still needed to make
        // the book start over with the new items.
        pages_ = Pages(count);
        book_->SetData(&pages_);
        app_.RunPending();
    }
    // Surface points of the right page's bottom-right corner square and the left page's bottom-left.
    static toolkit::Point RightCorner() { return {2 * W - 5, H - 5}; }
    static toolkit::Point LeftCorner() { return {5, H - 5}; }

    // The surface is wider than the 762 pixel book, which leaves room to move the mouse off it.
    HeadlessApp app_{{1024, 768}};
    std::shared_ptr<UCBook> book_;
    Pages pages_{0};
    std::vector<std::pair<int, int>> reports_;
};

TEST_F(UCBookTest, SheetsReportTheVisiblePagesAndClampOutOfRange) {
    Load(7);
    // The first sheet has a bare left side, reported as -1, and page 1 on the right.
    EXPECT_EQ(reports_.back(), std::pair(-1, 1));
    EXPECT_EQ(book_->RightPage().Page0().Content(), pages_.items[0]);
    // With seven items the last sheet is 7 / 2 = 3. It shows pages 6 and 7, which are items 5 and
    // 6, and has no leaf left to turn on the right.
    book_->SetCurrentSheetIndex(99);
    EXPECT_EQ(book_->CurrentSheetIndex(), 3);
    EXPECT_EQ(reports_.back(), std::pair(6, 7));
    EXPECT_FALSE(book_->RightPage().Corners().BottomRight);
    EXPECT_EQ(book_->LeftPage().Page0().Content(), pages_.items[5]);
    EXPECT_EQ(book_->RightPage().Page0().Content(), pages_.items[6]);

    const auto count = reports_.size();
    book_->SetCurrentSheetIndex(3);
    EXPECT_EQ(reports_.size(), count) << "the current sheet again raises nothing";
    book_->RefreshSheetsContent();
    EXPECT_EQ(reports_.size(), count + 1) << "a refresh without a sheet change still reports";
}

// A refresh takes out of the tree only what leaves its slot: a page taken out and put back would
// lose its place in the drawing and be laid out and drawn anew (the story page after every page the
// history adds). The slot contents before and after, and how many source pages left the tree.
TEST_F(UCBookTest, ARefreshLeavesThePagesThatKeepTheirSlotsInThem) {
    // Lists the contents of the six slots in a fixed order, left page first, with null for an
    // empty slot. The pointers are only compared, never followed.
    const auto slots = [this] {
        std::vector<const toolkit::Element*> held;
        for (UCPage* page : {&book_->LeftPage(), &book_->RightPage()})
            for (toolkit::ContentControl* slot : {&page->Page0(), &page->Page1(), &page->Page2()})
                held.push_back(slot->Content().get());
        return held;
    };
    struct Case {
        const char* change;
        std::function<void(UCBook&, Pages&)> apply;
        bool slotsKept;
        // The first sheet and the last, whose sides show no page, and one between.
        std::vector<int> sheets = {0, 2, 4};
    };
    // The case lambdas hold this one by reference, so it has to stay in the same scope as the
    // table.
    const auto nextSheet = [](UCBook& book) { book.SetCurrentSheetIndex(book.CurrentSheetIndex() + 1); };
    const Case cases[] = {
        {"a refresh of the same sheet", [](UCBook& book, Pages&) { book.RefreshSheetsContent(); }, true},
        {"a pair of pages put before the sheet, which moves along with them",
         [&](UCBook& book, Pages& pages) {
             for (int k = 0; k < 2; ++k)
                 pages.items.insert(pages.items.begin(), std::make_shared<NamedPage>("new"));
             nextSheet(book);
         },
         true,
         // (On the first sheet the left side's empty slots take the first new page.)
         {2, 4}},
        {"the next sheet", [&](UCBook& book, Pages&) { nextSheet(book); }, false, {0, 2}},
    };
    for (const Case& c : cases) {
        for (int sheet : c.sheets) {
            Load(8);
            book_->SetCurrentSheetIndex(sheet);
            // Lets the changes made by loading finish first, so that their unload events are not
            // counted.
            app_.RunPending();
            int unloaded = 0;
            // Keeps the connections for the whole pass. The counter is declared before it and so
            // outlives the handlers that refer to it.
            std::vector<toolkit::Subscription> counted;
            for (const auto& item : pages_.items)
                counted.push_back(item->Unloaded.Connect([&unloaded] { ++unloaded; }));
            const auto before = slots();
            c.apply(*book_, pages_);
            // Runs what is still queued, so that unload events raised late are counted before the
            // check.
            app_.RunPending();
            if (c.slotsKept) {
                EXPECT_EQ(slots(), before) << c.change << ", sheet " << sheet;
                EXPECT_EQ(unloaded, 0) << c.change << ", sheet " << sheet;
            } else {
                EXPECT_GT(unloaded, 0) << c.change << ", sheet " << sheet;
            }
        }
    }
}

TEST_F(UCBookTest, EvenSourceEndsWithAnEmptyRightSideAndRefusesToTurnPastIt) {
    Load(8);
    book_->SetCurrentSheetIndex(4);
    EXPECT_EQ(reports_.back(), std::pair(8, -1));
    // The corner is enabled on the bare side too, so the refusal tested below comes from the
    // book's check for a next sheet.
    EXPECT_TRUE(book_->RightPage().Corners().BottomRight);
    book_->AnimateToNextPage(100);
    // Three times the requested duration, so a turn wrongly started would have finished and
    // changed the sheet by now.
    app_.Advance(300);
    EXPECT_EQ(book_->CurrentSheetIndex(), 4);
    book_->SetCurrentSheetIndex(0);
    book_->AnimateToPreviousPage(100);
    app_.Advance(300);
    EXPECT_EQ(book_->CurrentSheetIndex(), 0);
}

TEST_F(UCBookTest, HoveringACornerPeelsAndLeavingItDropsBack) {
    Load(7);
    app_.MouseMove(RightCorner());
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::DraggingWithoutCapture);
    EXPECT_TRUE(book_->RightPage().ShadowLayer().IsVisible());
    EXPECT_TRUE(book_->RightPage().FaceLayer().Clip().has_value()) << "the face is cut by the fold";
    // This is x = 281 on the right page, outside the corner squares. The drop takes about 126 ms,
    // so the 300 ms below cover it.
    app_.MouseMove({2 * W - 100, H / 2});
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::DropAnimation);
    app_.Advance(300);
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::None);
    EXPECT_FALSE(book_->RightPage().ShadowLayer().IsVisible());
    EXPECT_FALSE(book_->RightPage().FaceLayer().Clip().has_value()) << "flat again";
    EXPECT_EQ(book_->CurrentSheetIndex(), 0);
}

// What a leaf uncovers may be made ready as it lifts: the book says so once as a flat page starts to
// curl (peeled, dragged, turned), not on every drawing of the curl.
TEST_F(UCBookTest, ALeafLiftingIsReportedOnceEachTimeAFlatPageStartsToCurl) {
    Load(7);
    int lifted = 0;
    // The subscription is kept in a variable so that the connection lasts to the end of the test.
    const auto counted = book_->LeafLifting.Connect([&lifted] { ++lifted; });
    app_.MouseMove(RightCorner());
    // Still inside the corner square, so the peeled page is only drawn again at the new point.
    app_.MouseMove({2 * W - 8, H - 8});
    EXPECT_EQ(lifted, 1) << "peeled, then drawn again";
    app_.MouseMove({2 * W - 100, H / 2});
    app_.Advance(300);
    EXPECT_EQ(lifted, 1) << "dropped back flat";
    book_->AnimateToNextPage(100);
    app_.Advance(300);
    EXPECT_EQ(lifted, 2) << "an automatic turn";
    EXPECT_EQ(book_->CurrentSheetIndex(), 1);
}

TEST_F(UCBookTest, ReleasePastTheSpineTurnsAndReleaseMidPageDropsInItsDuration) {
    Load(7);
    app_.MouseDown(RightCorner());
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::Dragging);
    // In the right page's own coordinates this is x = -190.5, well past its spine at 0.
    app_.MouseMove({W / 2, H - 50});
    app_.MouseUp({W / 2, H - 50});
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::TurnAnimation);
    // A turn after a release takes 200 ms, and the sheet changes only when it has finished.
    app_.Advance(250);
    EXPECT_EQ(book_->CurrentSheetIndex(), 1);
    EXPECT_EQ(reports_.back(), std::pair(2, 3));

    // Half-way across its own page (x = W / 2) the corner falls back in 150 ms.
    app_.MouseDown(RightCorner());
    app_.MouseMove({W + W / 2, H - 50});
    app_.MouseUp({W + W / 2, H - 50});
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::DropAnimation);
    // The checks at 145 and 175 ms stand on either side of the 150 ms drop and leave some room for
    // the timer's step.
    app_.Advance(145);
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::DropAnimation);
    app_.Advance(30);
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::None);
    EXPECT_EQ(book_->CurrentSheetIndex(), 1);
}

TEST_F(UCBookTest, AClickInACornerSquareTurnsThePage) {
    Load(7);
    book_->SetCurrentSheetIndex(2);
    app_.Click(LeftCorner());
    // The turn has to finish before the next click, as input during an animation is ignored.
    app_.Advance(250);
    EXPECT_EQ(book_->CurrentSheetIndex(), 1);
    app_.Click(RightCorner());
    app_.Advance(250);
    EXPECT_EQ(book_->CurrentSheetIndex(), 2);
}

TEST_F(UCBookTest, ForwardCornersAreRefusedWhileTheMaximumPageForbidsIt) {
    Load(7);
    book_->SetCurrentSheetIndex(1);
    // The limit equals the page shown on the right, so a peel, a click and a requested turn are
    // all refused in the steps that follow.
    Current::Game::MaxPageIndex = 3; // the contents page (3) is on the right
    app_.MouseMove(RightCorner());
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::None);
    app_.Click(RightCorner());
    book_->AnimateToNextPage(100);
    app_.Advance(300);
    EXPECT_EQ(book_->CurrentSheetIndex(), 1);
    app_.MouseMove(LeftCorner());
    EXPECT_EQ(book_->LeftPage().Status(), PageStatus::DraggingWithoutCapture) << "back corners still peel";
}

TEST_F(UCBookTest, InputAndTurnRequestsAreIgnoredDuringAnAnimation) {
    Load(7);
    book_->SetCurrentSheetIndex(1);
    book_->AnimateToNextPage(100);
    // The turn is already under way when the request returns, before any time has passed. The
    // second request and the press below therefore fall inside it.
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::TurnAnimation);
    book_->AnimateToNextPage(100);
    app_.MouseDown(RightCorner());
    EXPECT_FALSE(book_->RightPage().IsMouseCaptured());
    app_.MouseUp(RightCorner());
    app_.Advance(300);
    EXPECT_EQ(book_->CurrentSheetIndex(), 2) << "one turn only";
}

TEST_F(UCBookTest, TheEmptyLeftSideOfTheFirstSheetTakesNoMouse) {
    Load(7);
    app_.MouseMove(LeftCorner());
    EXPECT_EQ(book_->LeftPage().Status(), PageStatus::None) << "nothing to peel";
    app_.Click(LeftCorner());
    app_.Advance(300);
    // A turn back from sheet 0 would ask for sheet -1, which clamping sends to the last sheet, 3.
    // That is why the report is checked too.
    EXPECT_EQ(book_->CurrentSheetIndex(), 0) << "no turn from an empty side";
    EXPECT_EQ(reports_.back(), std::make_pair(-1, 1)) << "the book did not jump to its last sheet";
}

// Each flip page knows only its own animation, so the book has to look at both before it starts an
// automatic turn.
TEST_F(UCBookTest, OneAutomaticTurnAtATimeAcrossBothFlipPages) {
    Load(7);
    book_->SetCurrentSheetIndex(1);
    book_->AnimateToNextPage(100);
    ASSERT_TRUE(book_->IsTurning());
    book_->AnimateToPreviousPage(100); // PageUp right after PageDown
    EXPECT_EQ(book_->LeftPage().Status(), PageStatus::None);
    app_.Advance(300);
    EXPECT_EQ(book_->CurrentSheetIndex(), 2);
    EXPECT_FALSE(book_->IsTurning());

    // A drop of the left page's corner also holds back an automatic turn of the right page.
    app_.MouseMove(LeftCorner());
    app_.MouseMove({W / 2, H / 2});
    ASSERT_EQ(book_->LeftPage().Status(), PageStatus::DropAnimation);
    // This is stricter than for the mouse: a press on a corner is accepted while the facing page
    // is only falling back.
    book_->AnimateToNextPage(100);
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::None);
    app_.Advance(300);
    EXPECT_EQ(book_->CurrentSheetIndex(), 2);
}

TEST_F(UCBookTest, AMouseRestingOnTheCornerPeelsTheNewPageAfterAnAutomaticTurn) {
    Load(7);
    app_.MouseMove({2 * W - 100, H / 2});
    book_->AnimateToNextPage(100);
    // The mouse does not move again after this. The peel checked below must come from the book
    // applying the remembered point to the new page once the turn is over.
    app_.MouseMove(RightCorner()); // ignored while turning, but remembered
    app_.Advance(200);
    EXPECT_EQ(book_->CurrentSheetIndex(), 1);
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::DraggingWithoutCapture);
}

TEST_F(UCBookTest, ADrawingIsWrittenIntoTheLeafTransformClipsAndGradients) {
    Load(7);
    auto& page = book_->RightPage();
    const auto parameters = CurlGeometry::ComputePage({W, H}, {200, 400}, CornerOrigin::BottomRight);
    // ComputePage may yield no result, so this must hold before the value is read.
    ASSERT_TRUE(parameters);
    page.ApplyParameters(*parameters, CornerOrigin::BottomRight);
    const auto expected =
        toolkit::Matrix::Translation(parameters->Page1TranslateX, parameters->Page1TranslateY)
            .Then(toolkit::Matrix::Rotation(parameters->Page1RotateAngle, parameters->Page1RotateCenterX,
                                            parameters->Page1RotateCenterY));
    EXPECT_EQ(page.LeafLayer().RenderTransform(), expected);
    const auto& leafClip = page.LeafLayer().Clip()->Figures.at(0);
    EXPECT_EQ(leafClip.StartPoint.X, parameters->Page1ClippingFigure.StartPoint.X);
    // The start point and two more make a triangle, the part of the leaf that is folded over at
    // this corner.
    EXPECT_EQ(leafClip.Points.size(), 2u);
    const auto face = CurlGeometry::FaceClip(*parameters, CornerOrigin::BottomRight);
    ASSERT_TRUE(face);
    EXPECT_EQ(page.FaceLayer().Clip()->Figures.at(0).Points.size(), face->Points.size());
    const auto& highlight = *page.HighlightLayer().Background();
    EXPECT_EQ(highlight.StartPoint.X, parameters->Page1ReflectionStartPoint.X);
    EXPECT_EQ(highlight.EndPoint.Y, parameters->Page1ReflectionEndPoint.Y);
    EXPECT_EQ(highlight.Opacity, 1);
    const auto& shadow = *page.ShadowLayer().Background();
    EXPECT_EQ(shadow.StartPoint.Y, parameters->Page0ShadowStartPoint.Y);
    EXPECT_EQ(shadow.EndPoint.X, parameters->Page0ShadowEndPoint.X);

    // Parameters built from the page size alone describe a flat page. The face loses its clip
    // altogether, but the leaf keeps one that leaves out the middle of the page, since a leaf
    // without a clip would cover the face.
    page.ApplyParameters(PageParameters({W, H}));
    EXPECT_FALSE(page.FaceLayer().Clip().has_value()) << "the face shows whole";
    EXPECT_FALSE(page.LeafLayer().Clip()->FillContains({W / 2, H / 2})) << "the leaf is hidden";
    EXPECT_EQ(page.HighlightLayer().Background()->Opacity, 0);
}

TEST_F(UCBookTest, TheCornerHintWobblesOnlyWhileTheNextTurnRevealsTheStoryPage) {
    pages_ = Pages(0);
    for (const char* id : {"FrontPage", "Credits", "TOC", "Story", "StoryAid"})
        pages_.Add(id);
    book_->SetData(&pages_);
    // Sheet 1 puts items 2, 3 and 4 in the right slots, so the leaf is item 3, "Story".
    book_->SetCurrentSheetIndex(1); // the right page's leaf is the story page
    app_.RunPending();
    // A move over the middle of the page starts the hint without peeling anything. The time that
    // follows lets its timer draw.
    app_.MouseMove({W + W / 2, H / 2});
    app_.Advance(110);
    auto& page = book_->RightPage();
    EXPECT_EQ(page.Status(), PageStatus::None);
    EXPECT_TRUE(page.HighlightLayer().IsVisible());
    // The highlight without the shadow tells a hint from a peel, which shows both layers. The
    // status stays None for the same reason.
    EXPECT_FALSE(page.ShadowLayer().IsVisible());
    EXPECT_TRUE(page.FaceLayer().Clip().has_value()) << "the corner is drawn curled";

    app_.MouseMove(RightCorner()); // the first peel ends the hint for good
    app_.MouseMove({W + W / 2, H / 2});
    // Long enough for the 150 ms drop to end and for further hint steps to show, had the timer
    // been started again.
    app_.Advance(500);
    EXPECT_FALSE(page.FaceLayer().Clip().has_value());
    EXPECT_FALSE(page.HighlightLayer().IsVisible());
}

TEST_F(UCBookTest, AMouseThatLeftTheBookDuringATurnPeelsNothingAfterIt) {
    Load(7);
    book_->AnimateToNextPage(100);
    app_.MouseMove(RightCorner());        // remembered while turning
    // At x = 862 the mouse is outside the book but still on the 1024 pixel surface. Leaving must
    // clear the remembered corner, or the page would peel after the turn.
    app_.MouseMove({2 * W + 100, H / 2}); // and gone off the book
    app_.Advance(200);
    EXPECT_EQ(book_->CurrentSheetIndex(), 1);
    EXPECT_EQ(book_->RightPage().Status(), PageStatus::None);
    EXPECT_FALSE(book_->RightPage().FaceLayer().Clip().has_value()) << "no page peeled under no mouse";
}

TEST_F(UCBookTest, OneLeafAtATimeACornerIsNotTakenWhileTheFacingPageTurns) {
    Load(7);
    book_->SetCurrentSheetIndex(1);
    // The left page turns here while the mouse tries the right one, so each page's own status
    // would not be enough to refuse the press.
    book_->AnimateToPreviousPage(100);
    ASSERT_EQ(book_->LeftPage().Status(), PageStatus::TurnAnimation);
    app_.MouseMove(RightCorner());
    app_.MouseDown(RightCorner());
    EXPECT_FALSE(book_->RightPage().IsMouseCaptured());
    app_.MouseUp(RightCorner());
    app_.Advance(300);
    EXPECT_EQ(book_->CurrentSheetIndex(), 0) << "the back turn alone";

    // A leaf released past the spine turns; the facing corner is refused until it has.
    book_->SetCurrentSheetIndex(2);
    app_.MouseDown(RightCorner());
    app_.MouseMove({W / 2, H - 50});
    // Released past the spine, the right leaf goes on by itself for 200 ms. The capture is gone,
    // so the mouse can reach the left page while the leaf is still moving.
    app_.MouseUp({W / 2, H - 50});
    ASSERT_EQ(book_->RightPage().Status(), PageStatus::TurnAnimation);
    app_.MouseMove(LeftCorner());
    app_.MouseDown(LeftCorner());
    EXPECT_FALSE(book_->LeftPage().IsMouseCaptured());
    EXPECT_NE(book_->LeftPage().Status(), PageStatus::DraggingWithoutCapture);
    app_.MouseUp(LeftCorner());
    app_.Advance(300);
    EXPECT_EQ(book_->CurrentSheetIndex(), 3);
}

// Destroys the book while one of its timers runs and checks that the timer goes with it. Each case
// brings the book into such a state, and the loop then removes both owners, the application and
// the fixture.
TEST_F(UCBookTest, AFlipControlGoneMidTurnOrMidHintLeavesNothingRunning) {
    struct Case {
        const char* What;
        std::function<void()> Start;
    };
    const Case cases[] = {
        {"mid-turn",
         [this] {
             Load(7);
             book_->AnimateToNextPage(100);
             // Stops 30 ms into a 100 ms turn, so that the animation timer is still running.
             app_.Advance(30);
         }},
        {"mid-hint",
         [this] {
             pages_ = Pages(0);
             for (const char* id : {"FrontPage", "Credits", "TOC", "Story", "StoryAid"})
                 pages_.Add(id);
             book_->SetData(&pages_);
             book_->SetCurrentSheetIndex(1);
             app_.RunPending();
             app_.MouseMove({W + W / 2, H / 2});
         }},
    };
    for (const Case& c : cases) {
        // The first case uses the book from SetUp, and later ones need a new one because the loop
        // gave it up. The new book has no report handler, which these cases do not need.
        if (!book_) {
            book_ = std::make_shared<UCBook>();
            book_->SetWidth(2 * W);
            book_->SetHeight(H);
            book_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
            book_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
            app_.Show(book_);
        }
        c.Start();
        // Without this the check for zero timers at the end would pass even if the case had
        // started nothing.
        ASSERT_GT(app_.GetHost().RunningTimers(), 0u) << c.What;
        // Showing another element makes the application let go of the book, so the fixture's
        // pointer should be the last one.
        app_.Show(std::make_shared<toolkit::Grid>());
        const std::weak_ptr<UCBook> gone = book_;
        book_.reset();
        // Fails if a timer callback or a cycle among the book's parts still owns it.
        ASSERT_TRUE(gone.expired()) << c.What;
        EXPECT_EQ(app_.GetHost().RunningTimers(), 0u) << c.What;
        // Gives a callback left behind the time to fire, which would then run without its book.
        app_.Advance(500);
    }
}

} // namespace
