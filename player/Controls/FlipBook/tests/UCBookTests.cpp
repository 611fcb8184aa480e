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
    explicit NamedPage(std::string id) : _id(std::move(id)) {
        SetBackground(toolkit::SolidBrush({0, 255, 255, 255}));
    }
    const std::string& PageIdentity() const override { return _id; }

private:
    std::string _id;
};

class Pages : public IDataProvider {
public:
    explicit Pages(int count) {
        for (int i = 0; i < count; ++i)
            Add();
    }
    void Add(std::string id = "") {
        auto page = std::make_shared<NamedPage>(std::move(id));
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
        Current::Game::MaxPageIndex = 999999;
        book = std::make_shared<UCBook>();
        book->SetWidth(2 * W);
        book->SetHeight(H);
        book->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        book->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        book->OnPageTurned += [this](int left, int right) {
            reports.emplace_back(left, right);
            Current::Game::LeftPageIndex = left;
            Current::Game::RightPageIndex = right;
        };
        app.Show(book);
    }
    void TearDown() override { ResetPlayerState(); }

    void Load(int count) {
        pages = Pages(count);
        book->SetData(&pages);
        app.RunPending();
    }
    // Surface points of the right page's bottom-right corner square and the left page's bottom-left.
    static toolkit::Point RightCorner() { return {2 * W - 5, H - 5}; }
    static toolkit::Point LeftCorner() { return {5, H - 5}; }

    HeadlessApp app{{1024, 768}};
    std::shared_ptr<UCBook> book;
    Pages pages{0};
    std::vector<std::pair<int, int>> reports;
};

TEST_F(UCBookTest, SheetsReportTheVisiblePagesAndClampOutOfRange) {
    Load(7);
    EXPECT_EQ(reports.back(), std::pair(-1, 1));
    EXPECT_EQ(book->RightPage().Page0().Content(), pages.items[0]);
    book->SetCurrentSheetIndex(99);
    EXPECT_EQ(book->CurrentSheetIndex(), 3);
    EXPECT_EQ(reports.back(), std::pair(6, 7));
    EXPECT_FALSE(book->RightPage().Corners().BottomRight);
    EXPECT_EQ(book->LeftPage().Page0().Content(), pages.items[5]);
    EXPECT_EQ(book->RightPage().Page0().Content(), pages.items[6]);

    const auto count = reports.size();
    book->SetCurrentSheetIndex(3);
    EXPECT_EQ(reports.size(), count) << "the current sheet again raises nothing";
    book->RefreshSheetsContent();
    EXPECT_EQ(reports.size(), count + 1) << "a refresh without a sheet change still reports";
}

TEST_F(UCBookTest, EvenSourceEndsWithAnEmptyRightSideAndRefusesToTurnPastIt) {
    Load(8);
    book->SetCurrentSheetIndex(4);
    EXPECT_EQ(reports.back(), std::pair(8, -1));
    EXPECT_TRUE(book->RightPage().Corners().BottomRight);
    book->AnimateToNextPage(100);
    app.Advance(300);
    EXPECT_EQ(book->CurrentSheetIndex(), 4);
    book->SetCurrentSheetIndex(0);
    book->AnimateToPreviousPage(100);
    app.Advance(300);
    EXPECT_EQ(book->CurrentSheetIndex(), 0);
}

TEST_F(UCBookTest, HoveringACornerPeelsAndLeavingItDropsBack) {
    Load(7);
    app.MouseMove(RightCorner());
    EXPECT_EQ(book->RightPage().Status(), PageStatus::DraggingWithoutCapture);
    EXPECT_TRUE(book->RightPage().ShadowLayer().IsVisible());
    EXPECT_TRUE(book->RightPage().FaceLayer().Clip().has_value()) << "the face is cut by the fold";
    app.MouseMove({2 * W - 100, H / 2});
    EXPECT_EQ(book->RightPage().Status(), PageStatus::DropAnimation);
    app.Advance(300);
    EXPECT_EQ(book->RightPage().Status(), PageStatus::None);
    EXPECT_FALSE(book->RightPage().ShadowLayer().IsVisible());
    EXPECT_FALSE(book->RightPage().FaceLayer().Clip().has_value()) << "flat again";
    EXPECT_EQ(book->CurrentSheetIndex(), 0);
}

TEST_F(UCBookTest, ReleasePastTheSpineTurnsAndReleaseMidPageDropsInItsDuration) {
    Load(7);
    app.MouseDown(RightCorner());
    EXPECT_EQ(book->RightPage().Status(), PageStatus::Dragging);
    app.MouseMove({W / 2, H - 50});
    app.MouseUp({W / 2, H - 50});
    EXPECT_EQ(book->RightPage().Status(), PageStatus::TurnAnimation);
    app.Advance(250);
    EXPECT_EQ(book->CurrentSheetIndex(), 1);
    EXPECT_EQ(reports.back(), std::pair(2, 3));

    // Half-way across its own page (x = W / 2) the corner falls back in 150 ms.
    app.MouseDown(RightCorner());
    app.MouseMove({W + W / 2, H - 50});
    app.MouseUp({W + W / 2, H - 50});
    EXPECT_EQ(book->RightPage().Status(), PageStatus::DropAnimation);
    app.Advance(145);
    EXPECT_EQ(book->RightPage().Status(), PageStatus::DropAnimation);
    app.Advance(30);
    EXPECT_EQ(book->RightPage().Status(), PageStatus::None);
    EXPECT_EQ(book->CurrentSheetIndex(), 1);
}

TEST_F(UCBookTest, AClickInACornerSquareTurnsThePage) {
    Load(7);
    book->SetCurrentSheetIndex(2);
    app.Click(LeftCorner());
    app.Advance(250);
    EXPECT_EQ(book->CurrentSheetIndex(), 1);
    app.Click(RightCorner());
    app.Advance(250);
    EXPECT_EQ(book->CurrentSheetIndex(), 2);
}

TEST_F(UCBookTest, ForwardCornersAreRefusedWhileTheMaximumPageForbidsIt) {
    Load(7);
    book->SetCurrentSheetIndex(1);
    Current::Game::MaxPageIndex = 3; // the contents page (3) is on the right
    app.MouseMove(RightCorner());
    EXPECT_EQ(book->RightPage().Status(), PageStatus::None);
    app.Click(RightCorner());
    book->AnimateToNextPage(100);
    app.Advance(300);
    EXPECT_EQ(book->CurrentSheetIndex(), 1);
    app.MouseMove(LeftCorner());
    EXPECT_EQ(book->LeftPage().Status(), PageStatus::DraggingWithoutCapture) << "back corners still peel";
}

TEST_F(UCBookTest, InputAndTurnRequestsAreIgnoredDuringAnAnimation) {
    Load(7);
    book->SetCurrentSheetIndex(1);
    book->AnimateToNextPage(100);
    EXPECT_EQ(book->RightPage().Status(), PageStatus::TurnAnimation);
    book->AnimateToNextPage(100);
    app.MouseDown(RightCorner());
    EXPECT_FALSE(book->RightPage().IsMouseCaptured());
    app.MouseUp(RightCorner());
    app.Advance(300);
    EXPECT_EQ(book->CurrentSheetIndex(), 2) << "one turn only";
}

TEST_F(UCBookTest, TheEmptyLeftSideOfTheFirstSheetTakesNoMouse) {
    Load(7);
    app.MouseMove(LeftCorner());
    EXPECT_EQ(book->LeftPage().Status(), PageStatus::None) << "nothing to peel";
    app.Click(LeftCorner());
    app.Advance(300);
    EXPECT_EQ(book->CurrentSheetIndex(), 0) << "no turn from an empty side";
    EXPECT_EQ(reports.back(), std::make_pair(-1, 1)) << "the book did not jump to its last sheet";
}

TEST_F(UCBookTest, OneAutomaticTurnAtATimeAcrossBothFlipPages) {
    Load(7);
    book->SetCurrentSheetIndex(1);
    book->AnimateToNextPage(100);
    ASSERT_TRUE(book->IsTurning());
    book->AnimateToPreviousPage(100); // PageUp right after PageDown
    EXPECT_EQ(book->LeftPage().Status(), PageStatus::None);
    app.Advance(300);
    EXPECT_EQ(book->CurrentSheetIndex(), 2);
    EXPECT_FALSE(book->IsTurning());

    // A drop of the left page's corner also holds back an automatic turn of the right page.
    app.MouseMove(LeftCorner());
    app.MouseMove({W / 2, H / 2});
    ASSERT_EQ(book->LeftPage().Status(), PageStatus::DropAnimation);
    book->AnimateToNextPage(100);
    EXPECT_EQ(book->RightPage().Status(), PageStatus::None);
    app.Advance(300);
    EXPECT_EQ(book->CurrentSheetIndex(), 2);
}

TEST_F(UCBookTest, AMouseRestingOnTheCornerPeelsTheNewPageAfterAnAutomaticTurn) {
    Load(7);
    app.MouseMove({2 * W - 100, H / 2});
    book->AnimateToNextPage(100);
    app.MouseMove(RightCorner()); // ignored while turning, but remembered
    app.Advance(200);
    EXPECT_EQ(book->CurrentSheetIndex(), 1);
    EXPECT_EQ(book->RightPage().Status(), PageStatus::DraggingWithoutCapture);
}

TEST_F(UCBookTest, ADrawingIsWrittenIntoTheLeafTransformClipsAndGradients) {
    Load(7);
    auto& page = book->RightPage();
    const auto parameters = CurlGeometry::ComputePage({W, H}, {200, 400}, CornerOrigin::BottomRight);
    ASSERT_TRUE(parameters);
    page.ApplyParameters(*parameters, CornerOrigin::BottomRight);
    const auto expected =
        toolkit::Matrix::Translation(parameters->Page1TranslateX, parameters->Page1TranslateY)
            .Then(toolkit::Matrix::Rotation(parameters->Page1RotateAngle, parameters->Page1RotateCenterX,
                                            parameters->Page1RotateCenterY));
    EXPECT_EQ(page.LeafLayer().RenderTransform(), expected);
    const auto& leafClip = page.LeafLayer().Clip()->Figures.at(0);
    EXPECT_EQ(leafClip.StartPoint.X, parameters->Page1ClippingFigure.StartPoint.X);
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

    page.ApplyParameters(PageParameters({W, H}));
    EXPECT_FALSE(page.FaceLayer().Clip().has_value()) << "the face shows whole";
    EXPECT_FALSE(page.LeafLayer().Clip()->FillContains({W / 2, H / 2})) << "the leaf is hidden";
    EXPECT_EQ(page.HighlightLayer().Background()->Opacity, 0);
}

TEST_F(UCBookTest, TheCornerHintWobblesOnlyWhileTheNextTurnRevealsTheStoryPage) {
    pages = Pages(0);
    for (const char* id : {"FrontPage", "Credits", "TOC", "Story", "StoryAid"})
        pages.Add(id);
    book->SetData(&pages);
    book->SetCurrentSheetIndex(1); // the right page's leaf is the story page
    app.RunPending();
    app.MouseMove({W + W / 2, H / 2});
    app.Advance(110);
    auto& page = book->RightPage();
    EXPECT_EQ(page.Status(), PageStatus::None);
    EXPECT_TRUE(page.HighlightLayer().IsVisible());
    EXPECT_FALSE(page.ShadowLayer().IsVisible());
    EXPECT_TRUE(page.FaceLayer().Clip().has_value()) << "the corner is drawn curled";

    app.MouseMove(RightCorner()); // the first peel ends the hint for good
    app.MouseMove({W + W / 2, H / 2});
    app.Advance(500);
    EXPECT_FALSE(page.FaceLayer().Clip().has_value());
    EXPECT_FALSE(page.HighlightLayer().IsVisible());
}

TEST_F(UCBookTest, AMouseThatLeftTheBookDuringATurnPeelsNothingAfterIt) {
    Load(7);
    book->AnimateToNextPage(100);
    app.MouseMove(RightCorner());        // remembered while turning
    app.MouseMove({2 * W + 100, H / 2}); // and gone off the book
    app.Advance(200);
    EXPECT_EQ(book->CurrentSheetIndex(), 1);
    EXPECT_EQ(book->RightPage().Status(), PageStatus::None);
    EXPECT_FALSE(book->RightPage().FaceLayer().Clip().has_value()) << "no page peeled under no mouse";
}

TEST_F(UCBookTest, OneLeafAtATimeACornerIsNotTakenWhileTheFacingPageTurns) {
    Load(7);
    book->SetCurrentSheetIndex(1);
    book->AnimateToPreviousPage(100);
    ASSERT_EQ(book->LeftPage().Status(), PageStatus::TurnAnimation);
    app.MouseMove(RightCorner());
    app.MouseDown(RightCorner());
    EXPECT_FALSE(book->RightPage().IsMouseCaptured());
    app.MouseUp(RightCorner());
    app.Advance(300);
    EXPECT_EQ(book->CurrentSheetIndex(), 0) << "the back turn alone";

    // A leaf released past the spine turns; the facing corner is refused until it has.
    book->SetCurrentSheetIndex(2);
    app.MouseDown(RightCorner());
    app.MouseMove({W / 2, H - 50});
    app.MouseUp({W / 2, H - 50});
    ASSERT_EQ(book->RightPage().Status(), PageStatus::TurnAnimation);
    app.MouseMove(LeftCorner());
    app.MouseDown(LeftCorner());
    EXPECT_FALSE(book->LeftPage().IsMouseCaptured());
    EXPECT_NE(book->LeftPage().Status(), PageStatus::DraggingWithoutCapture);
    app.MouseUp(LeftCorner());
    app.Advance(300);
    EXPECT_EQ(book->CurrentSheetIndex(), 3);
}

TEST_F(UCBookTest, AFlipControlGoneMidTurnOrMidHintLeavesNothingRunning) {
    struct Case {
        const char* What;
        std::function<void()> Start;
    };
    const Case cases[] = {
        {"mid-turn",
         [this] {
             Load(7);
             book->AnimateToNextPage(100);
             app.Advance(30);
         }},
        {"mid-hint",
         [this] {
             pages = Pages(0);
             for (const char* id : {"FrontPage", "Credits", "TOC", "Story", "StoryAid"})
                 pages.Add(id);
             book->SetData(&pages);
             book->SetCurrentSheetIndex(1);
             app.RunPending();
             app.MouseMove({W + W / 2, H / 2});
         }},
    };
    for (const Case& c : cases) {
        if (!book) {
            book = std::make_shared<UCBook>();
            book->SetWidth(2 * W);
            book->SetHeight(H);
            book->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
            book->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
            app.Show(book);
        }
        c.Start();
        ASSERT_GT(app.GetHost().RunningTimers(), 0u) << c.What;
        app.Show(std::make_shared<toolkit::Grid>());
        const std::weak_ptr<UCBook> gone = book;
        book.reset();
        ASSERT_TRUE(gone.expired()) << c.What;
        EXPECT_EQ(app.GetHost().RunningTimers(), 0u) << c.What;
        app.Advance(500);
    }
}

} // namespace
