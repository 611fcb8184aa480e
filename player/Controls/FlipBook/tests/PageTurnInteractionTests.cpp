/*
 * Drives the state machine of one flip page without a window: mouse, timer and turn requests go
 * in, and each call answers with an ordered list of effects for the host to carry out. The tests
 * check that list together with the status the page is left in. Tick takes the time since the
 * animation began, not the step since the last tick. What the page may do depends on the context
 * passed with each call, so a test can change the rules between two calls on the same page.
 */
#include "Controls/FlipBook/PageTurnInteraction.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Morvanel::UI::Controls::FlipBook;
using toolkit::Point;
using toolkit::Size;
using Kinds = PageTurnEffect::Kinds;

namespace {

constexpr Size Page{400, 538};
constexpr double Grip = 40;
// The first flag allows forward turns and the second says that the next turn reveals the story
// page. The state of the facing page is left at its default here.
const PageTurnInteraction::Context Open{true, false};
const PageTurnInteraction::Context Locked{false, false};

// The right flip page: its right corners can be grabbed.
PageTurnInteraction RightPage() {
    PageTurnInteraction page(Page, Grip);
    page.Corners = {false, true, false, true};
    return page;
}

PageTurnInteraction LeftPage() {
    PageTurnInteraction page(Page, Grip);
    page.Corners = {true, false, true, false};
    return page;
}

bool Has(const PageTurnEffects& effects, Kinds kind) {
    return std::any_of(effects.begin(), effects.end(), [kind](const auto& e) { return e.Kind == kind; });
}

// Keeps the order of the effects, so comparing the result checks the sequence as well as the set.
std::vector<Kinds> KindsOf(const PageTurnEffects& effects) {
    std::vector<Kinds> kinds;
    for (const auto& e : effects)
        kinds.push_back(e.Kind);
    return kinds;
}

// The pointer refers into the given list and is valid only as long as that list lives. It is null
// when no effect of the kind is present, so callers that dereference it expect one.
const PageTurnEffect* Last(const PageTurnEffects& effects, Kinds kind) {
    const auto found =
        std::find_if(effects.rbegin(), effects.rend(), [kind](const auto& e) { return e.Kind == kind; });
    return found == effects.rend() ? nullptr : &*found;
}

// Runs the animation to its end with 10 ms ticks; returns the effects of the last tick.
PageTurnEffects RunToEnd(PageTurnInteraction& page) {
    PageTurnEffects effects;
    for (double t = 10;
         page.Status() == PageStatus::DropAnimation || page.Status() == PageStatus::TurnAnimation; t += 10)
        effects = page.Tick(t);
    return effects;
}

TEST(PageTurnInteraction, HoveringACornerPeelsIt) {
    auto page = RightPage();
    const auto effects = page.MouseMove({390, 530}, Open);
    // The draw comes last, which is why the tests read the drawn point from effects.back().
    EXPECT_EQ(KindsOf(effects), (std::vector<Kinds>{Kinds::HandCursor, Kinds::Status, Kinds::Draw}));
    EXPECT_EQ(page.Status(), PageStatus::DraggingWithoutCapture);
    EXPECT_EQ(page.Origin(), CornerOrigin::BottomRight);
    EXPECT_EQ(effects.back().Position, (Point{390, 530}));
}

TEST(PageTurnInteraction, PointNearTheBottomEdgeIsKeptOffIt) {
    auto page = RightPage();
    page.LeftButtonDown({390, 530}, Open);
    // The height 537 falls in the band from 536 to 539 and becomes 540, which is below the page's
    // bottom edge at 538. In the hover below, the moved point therefore misses the square that
    // ends at 538.
    EXPECT_EQ(page.MouseMove({300, 537}, Open).back().Position, (Point{300, 540}));
    // The rule comes before the corner lookup, so hovering the last two pixels above the edge
    // finds no corner square.
    auto hover = RightPage();
    EXPECT_EQ(KindsOf(hover.MouseMove({390, 537}, Open)), (std::vector<Kinds>{Kinds::DefaultCursor}));
}

TEST(PageTurnInteraction, MovingOffTheCornerDropsItBack) {
    auto page = RightPage();
    page.MouseMove({390, 530}, Open);
    const auto effects = page.MouseMove({200, 300}, Open);
    EXPECT_TRUE(Has(effects, Kinds::DefaultCursor));
    EXPECT_EQ(page.Status(), PageStatus::DropAnimation);
    // The drop starts at the last drawn point and ends at the corner's own place.
    EXPECT_EQ(Last(effects, Kinds::Draw)->Position, (Point{390, 530}));
    // The duration comes from where the mouse went, x = 200, although the path starts at the last
    // drawn point (390, 530). Ticking 75 twice gives the midpoint because times are not added up:
    // as two steps they would make 150 ms, the end of the path.
    page.Tick(75); // ratio 0.5 at x = 200: 150 ms
    const auto halfway = page.Tick(75);
    EXPECT_EQ(halfway.back().Position, (Point{395, 534}));
    // Progress stops at the end of the path, so the late tick still draws exactly the corner's own
    // place before the drawing is reset.
    const auto end = page.Tick(151);
    EXPECT_EQ(KindsOf(end), (std::vector<Kinds>{Kinds::Draw, Kinds::ResetDrawing, Kinds::Status}));
    EXPECT_EQ(end.front().Position, (Point{400, 538}));
    EXPECT_EQ(page.Status(), PageStatus::None);
}

// Leaving the page uses a fixed 200 ms. By the distance rule x = 390 would give only about 102 ms.
TEST(PageTurnInteraction, LeavingThePageDropsOver200Ms) {
    auto page = RightPage();
    page.MouseMove({390, 530}, Open);
    page.MouseLeave(Open);
    EXPECT_EQ(page.Status(), PageStatus::DropAnimation);
    // A tick at exactly the duration still draws and keeps the status. Only a later one ends the
    // drop.
    EXPECT_EQ(page.Tick(200).back().Kind, Kinds::Draw);
    EXPECT_EQ(page.Status(), PageStatus::DropAnimation);
    page.Tick(201);
    EXPECT_EQ(page.Status(), PageStatus::None);
}

TEST(PageTurnInteraction, ClickInTheCornerTurnsThePage) {
    auto page = RightPage();
    page.MouseMove({390, 530}, Open);
    const auto down = page.LeftButtonDown({390, 530}, Open);
    // The press draws nothing, as the hover has already peeled the corner. It only takes the
    // capture and changes the status.
    EXPECT_EQ(KindsOf(down), (std::vector<Kinds>{Kinds::CaptureMouse, Kinds::Status}));
    EXPECT_TRUE(page.IsMouseCaptured());
    const auto up = page.LeftButtonUp({391, 531}, Open);
    EXPECT_EQ(page.Status(), PageStatus::TurnAnimation);
    EXPECT_TRUE(Has(up, Kinds::ReleaseCapture));
    EXPECT_FALSE(page.IsMouseCaptured());
    // The turn runs from the last drawn point to beyond the spine in 200 ms.
    EXPECT_EQ(page.Tick(100).back().Position, (Point{(390 - 400) / 2.0, 534}));
    const auto end = page.Tick(201);
    EXPECT_EQ(end.front().Position, (Point{-400, 538}));
    // TurnFinished closes the list, after the final draw.
    EXPECT_EQ(end.back().Kind, Kinds::TurnFinished);
    EXPECT_EQ(page.Status(), PageStatus::None);
}

TEST(PageTurnInteraction, ReleasePastTheSpineTurnsAndHalfwayFallsBack) {
    auto page = RightPage();
    page.LeftButtonDown({390, 530}, Open);
    page.MouseMove({-20, 400}, Open);
    page.LeftButtonUp({-20, 400}, Open);
    EXPECT_EQ(page.Status(), PageStatus::TurnAnimation);
    EXPECT_EQ(RunToEnd(page).back().Kind, Kinds::TurnFinished);

    // The same page object is used again, which also shows that a finished turn leaves it ready
    // for the next press.
    page.LeftButtonDown({390, 530}, Open);
    page.MouseMove({200, 400}, Open);
    page.LeftButtonUp({200, 400}, Open);
    EXPECT_EQ(page.Status(), PageStatus::DropAnimation);
    page.Tick(150);
    EXPECT_EQ(page.Status(), PageStatus::DropAnimation); // 150 ms is not over yet
    EXPECT_FALSE(Has(page.Tick(151), Kinds::TurnFinished));
    EXPECT_EQ(page.Status(), PageStatus::None);
}

TEST(PageTurnInteraction, ACaptureLostWithoutItsReleaseDropsTheHeldCorner) {
    auto page = RightPage();
    EXPECT_TRUE(page.CaptureLost().empty()) << "nothing is held";
    page.LeftButtonDown({390, 530}, Open);
    page.MouseMove({-20, 400}, Open); // past the spine: a release here would turn
    // A lost capture is not a release: the corner falls back even from x = -20, where letting go
    // of the button would turn the page.
    const auto lost = page.CaptureLost();
    EXPECT_FALSE(Has(lost, Kinds::ReleaseCapture)) << "the capture is gone already";
    EXPECT_FALSE(page.IsMouseCaptured());
    EXPECT_EQ(page.Status(), PageStatus::DropAnimation);
    EXPECT_FALSE(Has(RunToEnd(page), Kinds::TurnFinished));
    EXPECT_EQ(page.Status(), PageStatus::None);
    EXPECT_TRUE(page.LeftButtonUp({-20, 400}, Open).empty()) << "a late release finds nothing held";
}

TEST(PageTurnInteraction, ReleaseFarBeyondDropsAtTheFirstTick) {
    auto page = RightPage();
    page.LeftButtonDown({390, 530}, Open);
    page.MouseMove({800, 300}, Open);
    page.LeftButtonUp({800, 300}, Open); // x = 2W: duration 0
    EXPECT_EQ(page.Status(), PageStatus::DropAnimation);
    // Here the elapsed time equals the duration and the drop still ends, unlike 150 of 150 ms in
    // the test above. A zero duration passes through the animation state and needs one tick to
    // leave it.
    page.Tick(0);
    EXPECT_EQ(page.Status(), PageStatus::None);
}

// Each entry point returns an empty list while a turn runs, so the host has nothing to carry out,
// and the running turn keeps its status.
TEST(PageTurnInteraction, InputIsIgnoredDuringAnimations) {
    auto page = RightPage();
    page.AutoTurnPage(CornerOrigin::BottomRight, 500, Open);
    EXPECT_TRUE(page.MouseMove({390, 530}, Open).empty());
    EXPECT_TRUE(page.LeftButtonDown({390, 530}, Open).empty());
    EXPECT_TRUE(page.LeftButtonUp({390, 530}, Open).empty());
    EXPECT_TRUE(page.AutoTurnPage(CornerOrigin::BottomRight, 500, Open).empty());
    EXPECT_EQ(page.Status(), PageStatus::TurnAnimation);
}

TEST(PageTurnInteraction, ForwardCornersRefusedWhenForwardTurningIsLocked) {
    auto page = RightPage();
    EXPECT_TRUE(page.MouseMove({390, 530}, Locked).empty()); // no peel, cursor stays plain
    EXPECT_TRUE(page.LeftButtonDown({390, 530}, Locked).empty());
    EXPECT_TRUE(page.AutoTurnPage(CornerOrigin::BottomRight, 200, Locked).empty());
    EXPECT_EQ(page.Status(), PageStatus::None);

    // The left page's corners still peel.
    auto left = LeftPage();
    left.MouseMove({10, 530}, Locked);
    EXPECT_EQ(left.Status(), PageStatus::DraggingWithoutCapture);
    EXPECT_EQ(left.Origin(), CornerOrigin::BottomLeft);
}

// Permission is asked again at the release, from the context given then. A press made while
// turning was allowed does not carry it over, but the capture is still given back.
TEST(PageTurnInteraction, ReleaseInAForwardCornerAfterLockingDrops) {
    auto page = RightPage();
    page.LeftButtonDown({390, 530}, Open);
    page.LeftButtonUp({390, 530}, Locked);
    EXPECT_EQ(page.Status(), PageStatus::DropAnimation);
    EXPECT_FALSE(page.IsMouseCaptured());
}

// A requested turn starts at the corner's own place and follows the arc, while a released corner
// moves in a straight line. Halfway through 400 ms the left page's corner is over its spine at x =
// 400, raised by 538 / 4 = 134.5.
TEST(PageTurnInteraction, AutomaticTurnFollowsTheArc) {
    auto page = LeftPage();
    const auto start = page.AutoTurnPage(CornerOrigin::BottomLeft, 400, Open);
    EXPECT_EQ(page.Origin(), CornerOrigin::BottomLeft);
    EXPECT_EQ(Last(start, Kinds::Draw)->Position, (Point{0, 538}));
    EXPECT_TRUE(Has(start, Kinds::StartAnimation));
    EXPECT_EQ(page.Tick(200).back().Position, (Point{400, 538 - 538 / 4.0}));
    EXPECT_EQ(page.Tick(401).back().Kind, Kinds::TurnFinished);
}

TEST(PageTurnInteraction, CornerHintRunsUntilTheFirstPeel) {
    auto page = RightPage();
    const PageTurnInteraction::Context story{true, true};
    EXPECT_EQ(page.MouseMove({200, 300}, story).back().Kind, Kinds::StartHintTimer);
    // Each completed hint step draws and asks for the timer again, so the wobble goes on only as
    // long as this call keeps returning StartHintTimer. The status stays None throughout, as a
    // hint is not a peel.
    const auto first = page.HintCompleted(story);
    EXPECT_EQ(KindsOf(first), (std::vector<Kinds>{Kinds::DrawHint, Kinds::StartHintTimer}));
    EXPECT_EQ(first.front().Position, (Point{370, 508}));
    EXPECT_EQ(page.HintCompleted(story).front().Position, (Point{370.5, 508.5}));
    EXPECT_EQ(page.Status(), PageStatus::None);
    // Peeling a corner ends the hint for good; it never starts again on this page.
    page.MouseMove({390, 530}, story);
    EXPECT_TRUE(page.HintCompleted(story).empty());
    page.MouseMove({200, 300}, story);
    // The drop started by the move above takes 150 ms, so 1000 is well past its end. The page is
    // at rest again when the next move is checked.
    page.Tick(1000);
    EXPECT_FALSE(Has(page.MouseMove({200, 300}, story), Kinds::StartHintTimer));
}

TEST(PageTurnInteraction, CornerHintNeedsTheStoryPageNextAndForwardTurning) {
    auto page = RightPage();
    EXPECT_FALSE(Has(page.MouseMove({200, 300}, Open), Kinds::StartHintTimer));
    EXPECT_FALSE(Has(page.MouseMove({200, 300}, {false, true}), Kinds::StartHintTimer));
    EXPECT_TRUE(Has(page.MouseMove({200, 300}, {true, true}), Kinds::StartHintTimer));
    // One step is run first so that a dog-ear is on the page for the reset to remove.
    page.HintCompleted({true, true});
    // Once the next page is no longer the story page, the hint ends and takes its dog-ear with it.
    EXPECT_EQ(KindsOf(page.HintCompleted({true, false})),
              (std::vector<Kinds>{Kinds::ResetDrawing, Kinds::Status}));
    EXPECT_TRUE(page.HintCompleted({true, true}).empty());
}

TEST(PageTurnInteraction, TheCornerHintNeverDrawsOverAMovingFacingPageAndEndsFlat) {
    auto page = RightPage();
    const PageTurnInteraction::Context story{true, true};
    page.MouseMove({200, 300}, story);
    page.HintCompleted(story);
    PageTurnInteraction::Context facingTurns = story;
    facingTurns.Facing = FlipState::Turning;
    // Facing is read at each hint step, so a turn begun on the other page stops a hint already
    // running, and it does not resume when that turn is over.
    EXPECT_EQ(KindsOf(page.HintCompleted(facingTurns)),
              (std::vector<Kinds>{Kinds::ResetDrawing, Kinds::Status}));
    EXPECT_FALSE(page.IsHintRunning());
    EXPECT_TRUE(page.HintCompleted(story).empty()) << "ended for good";
}

TEST(PageTurnInteraction, NoCornerIsTakenWhileTheFacingPageTurns) {
    auto page = RightPage();
    PageTurnInteraction::Context context = Open;
    context.Facing = FlipState::Turning;
    EXPECT_TRUE(page.LeftButtonDown({390, 530}, context).empty());
    EXPECT_FALSE(page.IsMouseCaptured());
    // A move may still return other effects here, so only the absence of a draw is checked.
    EXPECT_FALSE(Has(page.MouseMove({390, 530}, context), Kinds::Draw));
    EXPECT_TRUE(page.AutoTurnPage(CornerOrigin::BottomRight, 100, context).empty());
    EXPECT_EQ(page.Status(), PageStatus::None);
    // A facing corner falling back stays on its own side: this page's corner is free.
    context.Facing = FlipState::Dropping;
    EXPECT_TRUE(Has(page.LeftButtonDown({390, 530}, context), Kinds::CaptureMouse));
}

TEST(PageTurnInteraction, CancelStopsWhatRunsAndLeavesThePageFlat) {
    auto page = RightPage();
    page.LeftButtonDown({390, 530}, Open);
    page.MouseMove({100, 300}, Open);
    const auto dragged = page.Cancel();
    // Cancel goes straight to flat with no drop animation. The capture is released as part of it,
    // since no button release will be handled for this drag.
    EXPECT_EQ(KindsOf(dragged), (std::vector<Kinds>{Kinds::ReleaseCapture, Kinds::DefaultCursor,
                                                    Kinds::ResetDrawing, Kinds::Status}));
    EXPECT_FALSE(page.IsMouseCaptured());
    EXPECT_EQ(page.Status(), PageStatus::None);

    page.AutoTurnPage(CornerOrigin::BottomRight, 100, Open);
    const auto turning = page.Cancel();
    EXPECT_EQ(turning.front().Kind, Kinds::StopAnimation);
    EXPECT_FALSE(Has(turning, Kinds::TurnFinished)) << "a cancelled turn moves no sheet";
    // A tick that arrives after the cancel finds no animation and does nothing.
    EXPECT_TRUE(page.Tick(500).empty());
}

} // namespace
