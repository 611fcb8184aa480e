// The game as a reader meets it: the book opened, a new game started, and "help" typed on the
// command line opens the manual over the right-hand page; the definition bubble wears the theme.
#include "ReaderSession.h"

#include "Controls/Book/MorvanelBook.h"
#include "Controls/Book/MorvanelBookPage.h"
#include "Controls/Manual/ManualControl.h"
#include "Controls/SpeechBubble/Bubble.h"
#include "Current/Application.h"

#include <gtest/gtest.h>

using Morvanel::UI::Current::Application;
using Morvanel::UI::Current::Game;

namespace {

using HelpCommand = Vellamore::Tests::ReaderSession;

TEST_F(HelpCommand, TypedOnTheCommandLineOpensTheManual) {
    ASSERT_TRUE(BeginGame());
    EXPECT_FALSE(host_.IsShown("Manual"));
    host_.TypeText("help");
    host_.Key(toolkit::Keys::Enter);
    host_.Advance(3000);
    EXPECT_TRUE(host_.IsShown("Manual"));
    EXPECT_EQ(host_.TextOf("Title"), "How to Read Vellamore");
    // Over the right-hand page of the book (in the book's own, unscaled coordinates).
    auto& manual = Game::MorvanelBook()->Manual();
    EXPECT_EQ(manual.Margin().Left, 381 + 31);
    EXPECT_EQ(manual.Margin().Top, 33);
    EXPECT_EQ(manual.ActualWidth(), 381);
    // The command went to the game's hooks, not to the story.
    EXPECT_NE(Game::LastCommand, "help");
}

// What the manual draws (its page picture is larger than a page, as the book pages' are) stays on the
// right-hand page it covers: not over the book's edge, the ribbon or the window's bottom.
TEST_F(HelpCommand, TheManualIsDrawnWithinTheRightHandPage) {
    ASSERT_TRUE(BeginGame());
    host_.TypeText("help");
    host_.Key(toolkit::Keys::Enter);
    host_.Advance(3000);
    ASSERT_TRUE(host_.IsShown("Manual"));
    const auto right = Game::MorvanelBook()->GetItem(Game::RightPageIndex - 1);
    ASSERT_NE(right, nullptr);
    const toolkit::Rect page = toolkit::headless::HeadlessApp::SurfaceBounds(*right);
    const toolkit::Rect drawn = toolkit::headless::HeadlessApp::DrawnBounds(Game::MorvanelBook()->Manual());
    constexpr double Px = 0.01;
    EXPECT_NEAR(drawn.X, page.X, Px);
    EXPECT_NEAR(drawn.Y, page.Y, Px);
    EXPECT_NEAR(drawn.Right(), page.Right(), Px);
    EXPECT_NEAR(drawn.Bottom(), page.Bottom(), Px);
}

TEST_F(HelpCommand, TheDefinitionBubbleWearsTheThemesSpeechBubbleLook) {
    auto& bubble = Game::MorvanelBook()->WordDefBubble();
    const auto* brush = host_.GetHost().Resources().Find<toolkit::BrushPtr>("SpeechBubbleBrush");
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(bubble.BubbleRect().Fill(), *brush);
    EXPECT_EQ(bubble.BubblePoint().Fill(), *brush);
    EXPECT_EQ(bubble.BubbleRect().StrokeThickness(), 2);
    EXPECT_EQ(bubble.BubblePoint().StrokeLineJoin(), toolkit::PenLineJoin::Round);
    EXPECT_EQ(bubble.BubbleRect().RadiusX(), 16);
}

} // namespace
