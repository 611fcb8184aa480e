/*
 * Checks the geometry that decides which page corner a point grips and whether releasing it there
 * turns the page. Points are in the coordinates of one page, so the spine is at x = 0 for the
 * right page and at x = W for the left one. The lookup cases run as a parameterized suite, and the
 * release rule builds on the same grip squares and spine test.
 */
#include "Controls/FlipBook/PageCorners.h"

#include <gtest/gtest.h>

using namespace Morvanel::UI::Controls::FlipBook;
using toolkit::Point;
using toolkit::Size;

namespace {

constexpr Size Page{381, 538};
constexpr double Grip = 40;
// The second and fourth flags are the two right corners, the first and third the two left ones.
const PageCorners::Enabled Right{false, true, false, true};
const PageCorners::Enabled All{true, true, true, true};

struct CornerCase {
    const char* name;
    PageCorners::Enabled enabled;
    Point p;
    std::optional<CornerOrigin> corner;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << c.name;
}

class CornerLookup : public testing::TestWithParam<CornerCase> {};

TEST_P(CornerLookup, FindsTheEnabledGripSquare) {
    EXPECT_EQ(PageCorners::GetCorner(Page, Grip, GetParam().enabled, GetParam().p), GetParam().corner);
}

// The squares include their edges: the bottom-right one starts at 381 - 40 = 341 and 538 - 40 =
// 498, so x = 340.9 is already outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, CornerLookup,
    testing::Values(CornerCase{"bottom_right_inside", Right, {370, 530}, CornerOrigin::BottomRight},
                    CornerCase{"bottom_right_edges_included", Right, {341, 498}, CornerOrigin::BottomRight},
                    CornerCase{"just_outside", Right, {340.9, 520}, std::nullopt},
                    CornerCase{"top_right", Right, {381, 0}, CornerOrigin::TopRight},
                    CornerCase{"disabled_corner_ignored", Right, {10, 10}, std::nullopt},
                    CornerCase{"top_left_when_enabled", All, {0, 40}, CornerOrigin::TopLeft},
                    CornerCase{"bottom_left", All, {5, 537}, CornerOrigin::BottomLeft},
                    CornerCase{"middle_of_page", All, {190, 270}, std::nullopt}));

TEST(PageCorners, OverlappingSquaresTakeTheFirstInOrder) {
    // On a page narrower than two grips, the top-left square wins over the top-right one.
    EXPECT_EQ(PageCorners::GetCorner({60, 60}, Grip, All, {30, 30}), CornerOrigin::TopLeft);
}

// A turned corner lands one page width beyond the spine, at -381 or at 2 * 381 = 762. The spine
// itself does not count as past it, so x = 0 and x = 381 are both refused.
TEST(PageCorners, PlacesAndSpine) {
    EXPECT_EQ(PageCorners::OwnPlace(CornerOrigin::TopLeft, Page), (Point{0, 0}));
    EXPECT_EQ(PageCorners::OwnPlace(CornerOrigin::BottomRight, Page), (Point{381, 538}));
    EXPECT_EQ(PageCorners::TurnedPlace(CornerOrigin::TopRight, Page), (Point{-381, 0}));
    EXPECT_EQ(PageCorners::TurnedPlace(CornerOrigin::BottomLeft, Page), (Point{762, 538}));
    EXPECT_TRUE(PageCorners::IsPastSpine(CornerOrigin::BottomRight, Page, {-1, 300}));
    EXPECT_FALSE(PageCorners::IsPastSpine(CornerOrigin::BottomRight, Page, {0, 300}));
    EXPECT_TRUE(PageCorners::IsPastSpine(CornerOrigin::TopLeft, Page, {381.5, 0}));
    EXPECT_FALSE(PageCorners::IsPastSpine(CornerOrigin::TopLeft, Page, {381, 0}));
    EXPECT_TRUE(PageCorners::IsForward(CornerOrigin::TopRight));
    EXPECT_FALSE(PageCorners::IsForward(CornerOrigin::BottomLeft));
}

// A release turns the page if it lies in an enabled grip square, not just the one the drag began
// in, or if it is past the spine. A refused forward turn overrides both for right corners only.
// For a left corner x = -50 is the outer side of the page, not the spine side.
TEST(PageCorners, TurnsOnRelease) {
    const auto turns = [](CornerOrigin origin, const PageCorners::Enabled& enabled, Point r,
                          bool forward = true) {
        return PageCorners::TurnsOnRelease(origin, Page, Grip, enabled, r, forward);
    };
    EXPECT_TRUE(turns(CornerOrigin::BottomRight, Right, {370, 530}));         // a click in the square
    EXPECT_TRUE(turns(CornerOrigin::BottomRight, Right, {375, 5}));           // another enabled square
    EXPECT_TRUE(turns(CornerOrigin::BottomRight, Right, {-1, 300}));          // past the spine
    EXPECT_FALSE(turns(CornerOrigin::BottomRight, Right, {190.5, 300}));      // halfway: falls back
    EXPECT_FALSE(turns(CornerOrigin::BottomRight, Right, {370, 530}, false)); // forward refused
    const PageCorners::Enabled left{true, false, true, false};
    EXPECT_TRUE(turns(CornerOrigin::BottomLeft, left, {382, 300}));
    EXPECT_TRUE(turns(CornerOrigin::BottomLeft, left, {10, 530}, false)); // back turns are never refused
    EXPECT_FALSE(turns(CornerOrigin::BottomLeft, left, {-50, 300}));
}

// On a page 538 high, y from 536 to 539 is moved to 540, while 535.9 and 539.5 stay as they are.
TEST(PageCorners, OffBottomEdge) {
    EXPECT_EQ(PageCorners::OffBottomEdge({1, 536}, Page).Y, 540);
    EXPECT_EQ(PageCorners::OffBottomEdge({1, 539}, Page).Y, 540);
    EXPECT_EQ(PageCorners::OffBottomEdge({1, 535.9}, Page).Y, 535.9);
    EXPECT_EQ(PageCorners::OffBottomEdge({1, 539.5}, Page).Y, 539.5);
}

} // namespace
