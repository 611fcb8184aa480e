/*
 * Checks the arithmetic behind a moving page corner: how long a released corner takes to fall
 * back, the straight and arched paths it follows, and the wobble of the corner hint. The path
 * tests pass a start, an end and a progress from 0 to 1. The hint keeps state between calls, so
 * its test depends on their order.
 */
#include "Controls/FlipBook/PageAnimation.h"

#include <gtest/gtest.h>

using namespace Morvanel::UI::Controls::FlipBook;
using toolkit::Point;
using toolkit::Size;

namespace {

constexpr Size Page{400, 538};

// For a right corner the time is 200 - 100 * x / W ms, so x = 200 on a page 400 wide gives 150. A
// left corner is measured from its own spine at x = W: x = 100 lies 300 away from it and gives 200
// - 75 = 125.
TEST(PageAnimation, DropDuration) {
    EXPECT_EQ(PageAnimation::DropDuration(CornerOrigin::BottomRight, Page, {200, 500}), 150); // ratio 0.5
    EXPECT_EQ(PageAnimation::DropDuration(CornerOrigin::BottomRight, Page, {400, 500}), 100); // at its edge
    EXPECT_EQ(PageAnimation::DropDuration(CornerOrigin::TopRight, Page, {0, 0}), 200);        // at the spine
    EXPECT_EQ(PageAnimation::DropDuration(CornerOrigin::BottomRight, Page, {800, 500}), 0); // released at 2W
    EXPECT_EQ(PageAnimation::DropDuration(CornerOrigin::BottomLeft, Page, {100, 500}), 125);
    EXPECT_EQ(PageAnimation::DropDuration(CornerOrigin::TopLeft, Page, {-400, 0}), 0);
}

// A tie goes to the even neighbour, where std::lround would give 151 for 150.5.
TEST(PageAnimation, RoundHalfToEven) {
    EXPECT_EQ(PageAnimation::RoundHalfToEven(150.5), 150);
    EXPECT_EQ(PageAnimation::RoundHalfToEven(151.5), 152);
    EXPECT_EQ(PageAnimation::RoundHalfToEven(150.51), 151);
    EXPECT_EQ(PageAnimation::RoundHalfToEven(150.49), 150);
    EXPECT_EQ(PageAnimation::RoundHalfToEven(-0.5), 0);
    EXPECT_EQ(PageAnimation::RoundHalfToEven(-1.5), -2);
}

TEST(PageAnimation, Linear) {
    EXPECT_EQ(PageAnimation::Linear({10, 20}, {-30, 60}, 0.25), (Point{0, 30}));
}

TEST(PageAnimation, ArcRisesAQuarterPageAtTheSpine) {
    const Point from{400, 538};
    const Point to{-400, 538};
    EXPECT_EQ(PageAnimation::Arc(CornerOrigin::BottomRight, Page, from, to, 0), (Point{400, 538}));
    EXPECT_EQ(PageAnimation::Arc(CornerOrigin::BottomRight, Page, from, to, 0.5), (Point{0, 538 - 134.5}));
    EXPECT_EQ(PageAnimation::Arc(CornerOrigin::BottomRight, Page, from, to, 1), (Point{-400, 538}));
    const Point quarter = PageAnimation::Arc(CornerOrigin::BottomRight, Page, from, to, 0.25);
    // Halfway to the spine the rise is short of its 134.5 peak by (200 / 400) squared, a quarter,
    // which leaves 100.875 and y = 437.125.
    EXPECT_DOUBLE_EQ(quarter.X, 200);
    EXPECT_DOUBLE_EQ(quarter.Y, 538 - (134.5 - 134.5 / 4));
    // The left page's corner crosses its spine at x = W.
    EXPECT_EQ(PageAnimation::Arc(CornerOrigin::BottomLeft, Page, {0, 538}, {800, 538}, 0.5),
              (Point{400, 538 - 134.5}));
    EXPECT_EQ(PageAnimation::Arc(CornerOrigin::BottomLeft, Page, {0, 538}, {800, 538}, 1), (Point{800, 538}));
}

TEST(CornerHint, SwingsBetweenMinusHalfAndTenAndAHalf) {
    CornerHint hint;
    double low = 100;
    double high = -100;
    std::vector<double> first;
    for (int step = 0; step < 200; ++step) {
        const Point p = hint.Next(Page, 40);
        // Both coordinates carry the same offset from (370, 508), so following x alone is enough
        // below.
        EXPECT_EQ(p.X - (400 - 40 + 10), p.Y - (538 - 40 + 10));
        const double offset = p.X - 370;
        if (step < 3) first.push_back(offset);
        low = std::min(low, offset);
        high = std::max(high, offset);
    }
    EXPECT_EQ(first, (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(low, -0.5);
    EXPECT_EQ(high, 10.5);
}

} // namespace
