/*
 * Checks the page-curl geometry with tabulated drawings and with a mirror rule that needs no
 * table. The Curl cases feed a dragged corner to ComputePage, compare the record field by field,
 * pass it on to FaceClip, and then use the record's own transform to lay the leaf on the fold. The
 * Constraint cases test the step that moves an unreachable corner back. The remaining tests cover
 * the corner at rest, the ends of turns and the empty record. Points are in page pixels with y
 * downward, except the gradient points, which are fractions of the page size.
 */
#include "Controls/FlipBook/CurlGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Morvanel::UI::Controls::FlipBook;
using toolkit::PathFigure;
using toolkit::Point;
using toolkit::Size;

namespace {

// The game's page size.
constexpr Size Page{381, 538};
// The table is rounded to nine decimals, so this leaves ample room for rounding while still
// catching a wrong formula.
constexpr double Tolerance = 1e-6;

// A triangle as PathFigure holds it: the start point, then s0, where the fold meets the line of
// the top or bottom edge, and s1, where it meets the line of the outer side.
struct Figure {
    Point start;
    Point s0;
    Point s1;
};

struct CurlCase {
    CornerOrigin origin;
    Point p;
    Point constrained; // the rotation centre
    // In degrees, twice the angle between the fold and the outer side. For the corner at (300, 60)
    // the fold cuts off 62.72 and 84.675, and 2 * atan(62.72 / 84.675) = 73.06, negative for this
    // corner.
    double angle;
    Point translate;
    // The leaf triangle is the folded one mirrored across the page width: x becomes 381 - x and y
    // stays, so 318.28 turns into 62.72.
    Figure leaf;
    Figure folded;
    // Both axes start halfway between the corner's own place and its moved place. For (300, 60)
    // that is (340.5, 30), or (0.8937, 0.0558) of the page; the highlight has it mirrored, at
    // 0.1063. The highlight axis runs 40 pixels toward the corner. The shadow axis runs the other
    // way, for a fifth of the distance the corner has moved, here by (-16.2, 12).
    Point highlightStart, highlightEnd;
    Point shadowStart, shadowEnd;
    // The outline of the face that remains, including the start point. It begins at the spine end
    // of the corner's edge.
    std::vector<Point> face;
};

// GoogleTest finds this overload through the namespace of the type and uses it to name the failing
// case.
void PrintTo(const CurlCase& c, std::ostream* os) {
    *os << "corner " << static_cast<int>(c.origin) << " at (" << c.p.X << ", " << c.p.Y << ")";
}

void ExpectNear(Point actual, Point expected, const char* what) {
    EXPECT_NEAR(actual.X, expected.X, Tolerance) << what;
    EXPECT_NEAR(actual.Y, expected.Y, Tolerance) << what;
}

void ExpectFigure(const PathFigure& actual, const Figure& expected, const char* what) {
    // Stops this helper before it indexes missing points; the calling test goes on.
    ASSERT_EQ(actual.Points.size(), 2u) << what;
    ExpectNear(actual.StartPoint, expected.start, what);
    ExpectNear(actual.Points[0], expected.s0, what);
    ExpectNear(actual.Points[1], expected.s1, what);
}

// Where the leaf's transform (translation, then rotation about the centre, clockwise for positive
// angles on a y-down surface) puts a point of the leaf.
Point Transformed(const PageParameters& r, Point leaf) {
    const double radians = r.Page1RotateAngle * CurlGeometry::Pi / 180;
    // Example for (300, 60): the leaf's fold point (62.72, 0) lies (62.72, 0) from the centre
    // after the translation. Turned by -73.06 degrees this becomes (18.28, -60), and adding the
    // centre gives (318.28, 0), the fold point on the top edge.
    const double dx = leaf.X + r.Page1TranslateX - r.Page1RotateCenterX;
    const double dy = leaf.Y + r.Page1TranslateY - r.Page1RotateCenterY;
    return {r.Page1RotateCenterX + dx * std::cos(radians) - dy * std::sin(radians),
            r.Page1RotateCenterY + dx * std::sin(radians) + dy * std::cos(radians)};
}

class Curl : public testing::TestWithParam<CurlCase> {};

TEST_P(Curl, MatchesTheFormulas) {
    const auto& c = GetParam();
    const auto record = CurlGeometry::ComputePage(Page, c.p, c.origin);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->RenderSize, Page);
    // A curl has full opacity, whereas the empty record has 0.
    EXPECT_EQ(record->Page0ShadowOpacity, 1);
    ExpectNear({record->Page1RotateCenterX, record->Page1RotateCenterY}, c.constrained, "rotation centre");
    EXPECT_NEAR(record->Page1RotateAngle, c.angle, Tolerance);
    ExpectNear({record->Page1TranslateX, record->Page1TranslateY}, c.translate, "translation");
    ExpectFigure(record->Page1ClippingFigure, c.leaf, "leaf clip");
    ExpectFigure(record->Page2ClippingFigure, c.folded, "folded part");
    ExpectNear(record->Page1ReflectionStartPoint, c.highlightStart, "highlight start");
    ExpectNear(record->Page1ReflectionEndPoint, c.highlightEnd, "highlight end");
    ExpectNear(record->Page0ShadowStartPoint, c.shadowStart, "shadow start");
    ExpectNear(record->Page0ShadowEndPoint, c.shadowEnd, "shadow end");

    const auto face = CurlGeometry::FaceClip(*record, c.origin);
    ASSERT_TRUE(face.has_value());
    EXPECT_TRUE(face->IsClosed);
    // The start point is stored apart from the other points, hence the 1. The assertion also keeps
    // the loop within the expected list.
    ASSERT_EQ(face->Points.size() + 1, c.face.size());
    ExpectNear(face->StartPoint, c.face[0], "face start");
    for (std::size_t i = 0; i < face->Points.size(); ++i)
        ExpectNear(face->Points[i], c.face[i + 1], "face");
}

// The leaf is the mirror image of the folded part: its transform lays the leaf's corner on the
// moved corner and its fold edge onto the face's fold edge.
TEST_P(Curl, LeafLiesOnTheFold) {
    const auto& c = GetParam();
    const auto record = CurlGeometry::ComputePage(Page, c.p, c.origin);
    ASSERT_TRUE(record.has_value());
    const auto& leaf = record->Page1ClippingFigure;
    const auto& folded = record->Page2ClippingFigure;
    // The leaf's own image of the moved corner: the corner's place mirrored across the page.
    const bool left = c.origin == CornerOrigin::TopLeft || c.origin == CornerOrigin::BottomLeft;
    const bool bottom = c.origin == CornerOrigin::BottomLeft || c.origin == CornerOrigin::BottomRight;
    // A left page has its corner at x = 0 and its leaf corner at 381; a right page has them the
    // other way round.
    const Point leafCorner{left ? Page.Width : 0, bottom ? Page.Height : 0};
    // The translation puts the leaf corner exactly on the rotation centre, so the rotation leaves
    // it there.
    ExpectNear(Transformed(*record, leafCorner), c.constrained, "leaf corner");
    // The two fold points fix the angle: a wrong sign or size would still pass the corner check
    // above but would swing these off the fold.
    ExpectNear(Transformed(*record, leaf.Points[0]), folded.Points[0], "fold point on the edge");
    ExpectNear(Transformed(*record, leaf.Points[1]), folded.Points[1], "fold point on the side");
}

// Covers the four corners, with folds of different shapes. In the first case the fold meets the
// outer side's line at y = 762, below the page, so the face is cut at the bottom edge at x = 381 *
// 538 / 762 = 269 and has four points; at (300, 60) the fold leaves through the side and there are
// five. In the cases pulled above the top or below the bottom, such as (200, -300) and (381, 600),
// the triangles start at the opposite corner of the same side, because the fold then passes
// through the far end of the spine.
INSTANTIATE_TEST_SUITE_P(
    Corners, Curl,
    testing::Values(
        CurlCase{CornerOrigin::TopRight,
                 {-300.0, 400.0},
                 {-228.6, 304.8},
                 -53.130102354,
                 {-228.6, 304.8},
                 {{0.0, 0.0}, {381.0, 0.0}, {0.0, 762.0}},
                 {{381.0, 0.0}, {0.0, 0.0}, {381.0, 762.0}},
                 {0.8, 0.283271375},
                 {0.706096883, 0.250021294},
                 {0.2, 0.283271375},
                 {-0.12, 0.396579926},
                 std::vector<Point>{{0.0, 0.0}, {0.0, 0.0}, {269.0, 538.0}, {0.0, 538.0}}},
        CurlCase{CornerOrigin::TopRight,
                 {-100.0, 300.0},
                 {-100.0, 300.0},
                 -63.903631482,
                 {-100.0, 300.0},
                 {{0.0, 0.0}, {334.055093555, 0.0}, {0.0, 535.601666667}},
                 {{381.0, 0.0}, {46.944906445, 0.0}, {381.0, 535.601666667}},
                 {0.631233596, 0.278810409},
                 {0.542152919, 0.239464246},
                 {0.368766404, 0.278810409},
                 {0.116272966, 0.390334572},
                 std::vector<Point>{
                     {0.0, 0.0}, {46.944906445, 0.0}, {381.0, 535.601666667}, {381.0, 538.0}, {0.0, 538.0}}},
        CurlCase{CornerOrigin::TopRight,
                 {200.0, -300.0},
                 {77.762289653, -116.64343448},
                 42.079481234,
                 {77.762289653, -116.64343448},
                 {{0.0, 538.0}, {381.0, 538.0}, {0.0, -452.484960916}},
                 {{381.0, 538.0}, {0.0, 538.0}, {381.0, -452.484960916}},
                 {0.397949751, -0.108404679},
                 {0.299962178, -0.081712084},
                 {0.602050249, -0.108404679},
                 {0.442870348, -0.15176655},
                 std::vector<Point>{
                     {0.0, 0.0}, {381.0, -452.484960916}, {0.0, 538.0}, {381.0, 538.0}, {0.0, 538.0}}},
        CurlCase{CornerOrigin::TopRight,
                 {300.0, 60.0},
                 {300.0, 60.0},
                 -73.057710734,
                 {300.0, 60.0},
                 {{0.0, 0.0}, {62.722222222, 0.0}, {0.0, 84.675}},
                 {{381.0, 0.0}, {318.277777778, 0.0}, {381.0, 84.675}},
                 {0.106299213, 0.055762082},
                 {0.021936253, 0.011507245},
                 {0.893700787, 0.055762082},
                 {0.851181102, 0.078066914},
                 std::vector<Point>{
                     {0.0, 0.0}, {318.277777778, 0.0}, {381.0, 84.675}, {381.0, 538.0}, {0.0, 538.0}}},
        CurlCase{CornerOrigin::BottomRight,
                 {300.0, 500.0},
                 {300.0, 500.0},
                 50.265909986,
                 {300.0, -38.0},
                 {{0.0, 538.0}, {49.413580247, 538.0}, {0.0, 432.671052632}},
                 {{381.0, 538.0}, {331.586419753, 538.0}, {381.0, 432.671052632}},
                 {0.106299213, 0.964684015},
                 {0.011252004, 0.996261726},
                 {0.893700787, 0.964684015},
                 {0.851181102, 0.950557621},
                 std::vector<Point>{
                     {0.0, 538.0}, {331.586419753, 538.0}, {381.0, 432.671052632}, {381.0, 0.0}, {0.0, 0.0}}},
        CurlCase{
            CornerOrigin::BottomRight,
            {200.0, 100.0},
            {158.254854442, 191.421868772},
            114.542434882,
            {158.254854442, -346.578131228},
            {{0.0, 538.0}, {381.0, 538.0}, {0.0, 293.131980899}},
            {{381.0, 538.0}, {0.0, 538.0}, {381.0, 293.131980899}},
            {0.292316464, 0.677901365},
            {0.235553946, 0.740447037},
            {0.707683536, 0.677901365},
            {0.59075695, 0.549061911},
            std::vector<Point>{{0.0, 538.0}, {0.0, 538.0}, {381.0, 293.131980899}, {381.0, 0.0}, {0.0, 0.0}}},
        CurlCase{
            CornerOrigin::BottomRight,
            {381.0, 600.0},
            {300.314139794, 586.870017499},
            -62.405116011,
            {300.314139794, 48.870017499},
            {{0.0, 0.0}, {381.0, 0.0}, {0.0, 629.042392686}},
            {{381.0, 0.0}, {0.0, 0.0}, {381.0, 629.042392686}},
            {0.105886956, 1.045418232},
            {0.016087362, 1.006900373},
            {0.894113044, 1.045418232},
            {0.851758262, 1.063585525},
            std::vector<Point>{{0.0, 538.0}, {381.0, 629.042392686}, {0.0, 0.0}, {381.0, 0.0}, {0.0, 0.0}}},
        CurlCase{CornerOrigin::TopLeft,
                 {80.0, 40.0},
                 {80.0, 40.0},
                 53.130102354,
                 {-301.0, 40.0},
                 {{381.0, 0.0}, {331.0, 0.0}, {381.0, 100.0}},
                 {{0.0, 0.0}, {50.0, 0.0}, {0.0, 100.0}},
                 {0.895013123, 0.037174721},
                 {0.988916241, 0.00392464},
                 {0.104986877, 0.037174721},
                 {0.146981627, 0.05204461},
                 std::vector<Point>{{381.0, 0.0}, {50.0, 0.0}, {0.0, 100.0}, {0.0, 538.0}, {381.0, 538.0}}},
        CurlCase{CornerOrigin::TopLeft,
                 {150.0, 420.0},
                 {197.388956337, 333.838261206},
                 118.810793743,
                 {-183.611043663, 333.838261206},
                 {{381.0, 0.0}, {0.0, 0.0}, {381.0, 225.274335221}},
                 {{0.0, 0.0}, {381.0, 0.0}, {0.0, 225.274335221}},
                 {0.740959375, 0.310258607},
                 {0.794393531, 0.246259353},
                 {0.259040625, 0.310258607},
                 {0.362656875, 0.43436205},
                 std::vector<Point>{
                     {381.0, 0.0}, {381.0, 0.0}, {0.0, 225.274335221}, {0.0, 538.0}, {381.0, 538.0}}},
        CurlCase{CornerOrigin::BottomLeft,
                 {60.0, 500.0},
                 {60.0, 500.0},
                 -64.694886999,
                 {-321.0, -38.0},
                 {{381.0, 538.0}, {338.966666667, 538.0}, {381.0, 471.631578947}},
                 {{0.0, 538.0}, {42.033333333, 538.0}, {0.0, 471.631578947}},
                 {0.921259843, 0.964684015},
                 {1.009954759, 1.004464839},
                 {0.078740157, 0.964684015},
                 {0.11023622, 0.950557621},
                 std::vector<Point>{
                     {381.0, 538.0}, {42.033333333, 538.0}, {0.0, 471.631578947}, {0.0, 0.0}, {381.0, 0.0}}},
        CurlCase{CornerOrigin::BottomLeft,
                 {250.0, 100.0},
                 {271.826324077, 172.976564471},
                 -106.651227669,
                 {-109.173675923, -365.023435529},
                 {{381.0, 538.0}, {0.0, 538.0}, {381.0, 254.276218476}},
                 {{0.0, 538.0}, {381.0, 538.0}, {0.0, 254.276218476}},
                 {0.643272541, 0.660758889},
                 {0.705977701, 0.720390319},
                 {0.356727459, 0.660758889},
                 {0.499418443, 0.525062444},
                 std::vector<Point>{
                     {381.0, 538.0}, {381.0, 538.0}, {0.0, 254.276218476}, {0.0, 0.0}, {381.0, 0.0}}}));

// The name serves as the test's printed parameter and as the message on failure.
struct ConstraintCase {
    const char* name;
    CornerOrigin origin;
    Point p;
    Point constrained;
};

void PrintTo(const ConstraintCase& c, std::ostream* os) {
    *os << c.name;
}

class Constraint : public testing::TestWithParam<ConstraintCase> {};

TEST_P(Constraint, KeepsTheCornerReachable) {
    // CheckParams changes the point in place, so the test works on a copy.
    Point p = GetParam().p;
    CurlGeometry::CheckParams(Page, p, GetParam().origin);
    ExpectNear(p, GetParam().constrained, GetParam().name);
}

// The corner may lie at most one page width from the near end of the spine: (-300, 400) is 500
// away and is scaled by 381 / 500. It may also lie at most one page diagonal, 659.25, from the far
// end; (200, -300) breaks that limit and slides along its line to the near end until it fits.
// Points on the spine or on the corner's edge move 0.1 into the page. At (300, 81) both offsets
// from the corner are 81, and x moves by 0.1. Left pages mirror this, with the spine at x = 381.
INSTANTIATE_TEST_SUITE_P(
    Cases, Constraint,
    testing::Values(
        ConstraintCase{"pulled_onto_page_width_circle", CornerOrigin::TopRight, {-300, 400}, {-228.6, 304.8}},
        ConstraintCase{"inside_circle_stays", CornerOrigin::TopRight, {-100, 300}, {-100, 300}},
        ConstraintCase{"above_pulled_onto_diagonal_circle",
                       CornerOrigin::TopRight,
                       {200, -300},
                       {77.762289653, -116.64343448}},
        ConstraintCase{"on_spine_moved", CornerOrigin::TopRight, {0, 100}, {0.1, 100}},
        ConstraintCase{"on_top_edge_moved", CornerOrigin::TopRight, {100, 0}, {100, 0.1}},
        ConstraintCase{"left_page_spine_is_right_edge", CornerOrigin::BottomLeft, {381, 300}, {380.9, 300}},
        ConstraintCase{"bottom_corner_edge_is_bottom", CornerOrigin::BottomRight, {100, 538}, {100, 537.9}},
        ConstraintCase{"on_fold_diagonal_nudged", CornerOrigin::TopRight, {300, 81}, {300.1, 81}},
        ConstraintCase{"mirrored_circle_for_top_left", CornerOrigin::TopLeft, {681, 400}, {609.6, 304.8}},
        ConstraintCase{
            "mirrored_circle_for_bottom_left", CornerOrigin::BottomLeft, {681, 138}, {609.6, 233.2}}));

TEST(CurlGeometry, CornerAtItsOwnPlaceDrawsNothing) {
    EXPECT_FALSE(CurlGeometry::ComputePage(Page, {381, 538}, CornerOrigin::BottomRight).has_value());
    EXPECT_FALSE(CurlGeometry::ComputePage(Page, {381, 0}, CornerOrigin::TopRight).has_value());
    EXPECT_FALSE(CurlGeometry::ComputePage(Page, {0, 0}, CornerOrigin::TopLeft).has_value());
    EXPECT_FALSE(CurlGeometry::ComputePage(Page, {0, 538}, CornerOrigin::BottomLeft).has_value());
    // Anywhere else, even a hair away, the corner curls.
    EXPECT_TRUE(CurlGeometry::ComputePage(Page, {380.5, 537.5}, CornerOrigin::BottomRight).has_value());
    // The same point is at rest for the bottom right corner but a long drag for the top right one,
    // so the origin decides.
    EXPECT_TRUE(CurlGeometry::ComputePage(Page, {381, 538}, CornerOrigin::TopRight).has_value());
}

TEST(CurlGeometry, AnimationEndPointsGiveFiniteDrawings) {
    // Turns end beyond the spine and drops at the corner's own edge line: no division by zero.
    for (const auto& [origin, point] :
         std::vector<std::pair<CornerOrigin, Point>>{{CornerOrigin::BottomRight, {-381, 538}},
                                                     {CornerOrigin::TopRight, {-381, 0}},
                                                     {CornerOrigin::BottomLeft, {762, 538}},
                                                     {CornerOrigin::TopLeft, {762, 0}},
                                                     {CornerOrigin::BottomRight, {381, 540}}}) {
        const auto record = CurlGeometry::ComputePage(Page, point, origin);
        ASSERT_TRUE(record.has_value());
        // Without a vertical offset the fold would run parallel to the outer side and never meet
        // it, so Points[1].Y is the value most at risk here. The last case has no horizontal
        // offset instead.
        for (double value : {record->Page1RotateAngle, record->Page1TranslateX, record->Page1TranslateY,
                             record->Page1ClippingFigure.Points[1].Y, record->Page0ShadowEndPoint.X,
                             record->Page1ReflectionEndPoint.Y})
            EXPECT_TRUE(std::isfinite(value)) << static_cast<int>(origin) << " " << point.X << "," << point.Y;
    }
}

TEST(CurlGeometry, EmptyRecordDrawsTheFlatPage) {
    const PageParameters empty(Page);
    EXPECT_EQ(empty.Page0ShadowOpacity, 0);
    EXPECT_TRUE(empty.Page1ClippingFigure.Points.empty());
    // No clip means the whole face is drawn.
    EXPECT_FALSE(CurlGeometry::FaceClip(empty, CornerOrigin::BottomRight).has_value());
}

} // namespace
