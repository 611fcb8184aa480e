/*
 * Checks the gradient axis that LinearGradientHelper derives from a fold line, given the control
 * size, the fold's two cuts on the corner's axes and two values that set the axis length. The
 * results are fractions of the control size. Both functions start at the foot of the perpendicular
 * from the corner; they differ in the direction of the end point.
 */
#include "Controls/FlipBook/LinearGradientHelper.h"

#include <gtest/gtest.h>

using namespace Morvanel::UI::Controls::FlipBook;
using toolkit::Point;

namespace {

struct AxisCase {
    CornerOrigin origin;
    bool fromTop;
    Point start;
    Point end;
};

void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << static_cast<int>(c.origin) << (c.fromTop ? " top" : "");
}

class GradientAxis : public testing::TestWithParam<AxisCase> {};

// A 200 x 400 control whose fold line cuts the corner's axes at 100 and 100: the foot of the
// perpendicular is (50, 50), 70.71 from the corner, and the axis is 20 long.
TEST_P(GradientAxis, PerpendicularToTheFoldFromItsFoot) {
    const auto& c = GetParam();
    const auto axis = c.fromTop
                          ? LinearGradientHelper::ComputePointsFromTop(200, 400, 100, 100, 10, 10, c.origin)
                          : LinearGradientHelper::ComputePoints(200, 400, 100, 100, 10, 10, c.origin);
    EXPECT_NEAR(axis.Start.X, c.start.X, 1e-6);
    EXPECT_NEAR(axis.Start.Y, c.start.Y, 1e-6);
    EXPECT_NEAR(axis.End.X, c.end.X, 1e-6);
    EXPECT_NEAR(axis.End.Y, c.end.Y, 1e-6);
}

// A 20 long axis at 45 degrees covers 14.142 along x and y. ComputePoints goes away from the
// corner, ComputePointsFromTop back toward it.
constexpr double Away = 50 + 20 / 1.4142135623730951;   // 64.142...
constexpr double Toward = 50 - 20 / 1.4142135623730951; // 35.857...

// Other corners mirror the top left result: right corners take 1 - x, bottom corners 1 - y.
INSTANTIATE_TEST_SUITE_P(
    Corners, GradientAxis,
    testing::Values(
        AxisCase{CornerOrigin::TopLeft, false, {0.25, 0.125}, {Away / 200, Away / 400}},
        AxisCase{CornerOrigin::TopRight, false, {0.75, 0.125}, {1 - Away / 200, Away / 400}},
        AxisCase{CornerOrigin::BottomLeft, false, {0.25, 0.875}, {Away / 200, 1 - Away / 400}},
        AxisCase{CornerOrigin::BottomRight, false, {0.75, 0.875}, {1 - Away / 200, 1 - Away / 400}},
        AxisCase{CornerOrigin::TopLeft, true, {0.25, 0.125}, {Toward / 200, Toward / 400}},
        AxisCase{CornerOrigin::BottomRight, true, {0.75, 0.875}, {1 - Toward / 200, 1 - Toward / 400}}));

// Unequal cuts reveal swapped axes, which the symmetric cases cannot. The two zeros give an axis
// without length, so the end equals the start.
TEST(LinearGradientHelper, FootOfAnUnevenFold) {
    // Fold through (100, 0) and (0, 50): the foot of the perpendicular is (20, 40).
    const auto axis = LinearGradientHelper::ComputePoints(100, 100, 100, 50, 0, 0, CornerOrigin::TopLeft);
    EXPECT_NEAR(axis.Start.X, 0.2, 1e-9);
    EXPECT_NEAR(axis.Start.Y, 0.4, 1e-9);
    EXPECT_NEAR(axis.End.X, 0.2, 1e-9);
    EXPECT_NEAR(axis.End.Y, 0.4, 1e-9);
}

} // namespace
