/*
 * Checks that bold and italic count nested openings without falling below zero, and that a copy
 * flattens this nesting to one level yet still compares equal to its source.
 */
#include "DocSystem/TextFormat.h"

#include <gtest/gtest.h>

using namespace Morvanel::UI::DocSystem;

TEST(TextFormat, NestingNeverGoesBelowZero) {
    TextFormat format;
    format.SetIsBold(true);
    format.SetIsBold(true);
    format.SetIsBold(false);
    EXPECT_TRUE(format.IsBold()); // opened twice, closed once
    format.SetIsBold(false);
    format.SetIsBold(false);
    EXPECT_FALSE(format.IsBold());
    format.SetIsBold(true);
    EXPECT_TRUE(format.IsBold()); // the extra close did not leave a debt
}

TEST(TextFormat, CopyKeepsOneLevelAndCompares) {
    TextFormat format;
    format.Format = TextFormat::Formats::Headline;
    format.Align = TextFormat::AlignType::Center;
    format.SetIsItalic(true);
    format.SetIsItalic(true);
    TextFormat copy = format.Copy();
    EXPECT_TRUE(copy.IsEqual(format));
    // The source was opened twice, but one close is enough here because the copy holds a single
    // level. The equality above therefore compares on or off, not depth.
    copy.SetIsItalic(false);
    EXPECT_FALSE(copy.IsItalic());
    EXPECT_FALSE(copy.IsEqual(format));
    TextFormat other = format.Copy();
    other.Align = TextFormat::AlignType::Left;
    EXPECT_FALSE(other.IsEqual(format));
}
