/*
 * Checks how a flat list of items is laid out on the sheets of a book. Sheet s puts items 2s, 2s +
 * 1 and 2s + 2 in the right slots and 2s - 1, 2s - 2 and 2s - 3 in the left ones, leaving a slot
 * empty outside the list. Visible pages are numbered from 1, with -1 for a bare side.
 */
#include "Controls/FlipBook/SheetModel.h"

#include <gtest/gtest.h>

using namespace Morvanel::UI::Controls::FlipBook;
using Slots = SheetModel::Slots;
using Visible = SheetModel::VisiblePages;

TEST(SheetModel, SevenItemsEndOnARightPage) {
    const SheetModel model(7);
    EXPECT_EQ(model.LastSheet(), 3);
    EXPECT_EQ(model.Right(3), (Slots{6, std::nullopt, std::nullopt}));
    EXPECT_EQ(model.Left(3), (Slots{5, 4, 3}));
    EXPECT_EQ(model.Visible(3), (Visible{6, 7}));
    EXPECT_FALSE(model.RightCornersEnabled(3));
    EXPECT_TRUE(model.RightCornersEnabled(2));
    EXPECT_FALSE(model.CanTurnForward(3));
    EXPECT_EQ(model.Clamp(99), 3);
    // A negative index goes to the last sheet, not to the first.
    EXPECT_EQ(model.Clamp(-1), 3);
    EXPECT_EQ(model.Clamp(2), 2);
}

TEST(SheetModel, EightItemsEndOnAnEmptyRightSide) {
    const SheetModel model(8);
    EXPECT_EQ(model.LastSheet(), 4);
    EXPECT_EQ(model.Right(4), (Slots{}));
    EXPECT_EQ(model.Left(4), (Slots{7, 6, 5}));
    EXPECT_EQ(model.Visible(4), (Visible{8, -1}));
    // The corners count as enabled on the bare right side, so CanTurnForward is what refuses the
    // turn.
    EXPECT_TRUE(model.RightCornersEnabled(4));
    EXPECT_FALSE(model.CanTurnForward(4));
    EXPECT_TRUE(model.CanTurnForward(3));
}

TEST(SheetModel, SheetZeroHasNothingOnTheLeft) {
    const SheetModel model(8);
    EXPECT_EQ(model.Left(0), (Slots{}));
    EXPECT_EQ(model.Right(0), (Slots{0, 1, 2}));
    EXPECT_EQ(model.Visible(0), (Visible{-1, 1}));
    EXPECT_FALSE(model.CanTurnBack(0));
    // Sheet 1: the left page's uncovered face lies before the first item.
    EXPECT_EQ(model.Left(1), (Slots{1, 0, std::nullopt}));
    EXPECT_EQ(model.Visible(1), (Visible{2, 3}));
}

TEST(SheetModel, EmptySource) {
    const SheetModel model(0);
    EXPECT_EQ(model.LastSheet(), 0);
    EXPECT_EQ(model.Right(0), (Slots{}));
    EXPECT_EQ(model.Visible(0), (Visible{-1, -1}));
}
