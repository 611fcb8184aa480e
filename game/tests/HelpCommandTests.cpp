// The game as a reader meets it: the book opened, a new game started, and "help" typed on the
// command line opens the manual over the right-hand page; the definition bubble wears the theme.
#include "App.h"
#include "Page.h"

#include "Controls/Book/MorvanelBook.h"
#include "Controls/Book/MorvanelBookPage.h"
#include "Controls/Manual/ManualControl.h"
#include "Controls/SpeechBubble/Bubble.h"
#include "Current/Application.h"
#include "Current/Game.h"
#include "DocSystem/Document.h"
#include "Pages/Master.h"
#include "Pages/Story.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

using Morvanel::UI::Current::Application;
using Morvanel::UI::Current::Game;

namespace {

// A new run before the application object is made: it registers the game package.
struct FreshRun : ::testing::Test {
    FreshRun() { Morvanel::UI::ResetPlayerState(); }
};

class HelpCommand : public FreshRun {
protected:
    HelpCommand() {
        game_.OnStartup();
        host_.Advance(3000);
    }
    ~HelpCommand() override { Morvanel::UI::ResetPlayerState(); }

    void ClickOn(std::string_view name) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(host_.Find(name));
        host_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
        host_.Advance(500);
    }
    Morvanel::UI::Pages::Story& Story() {
        return *host_.Find<Vellamore::Page>("MainPage").StoryPage().MasterPage().StoryPage();
    }
    // Opens the cover, starts a new game and turns to the story spread, then passes any "More".
    bool BeginGame() {
        if (host_.TextOf("LoadingText") != "Click To Begin...") {
            ADD_FAILURE() << "the cover reads " << host_.TextOf("LoadingText")
                          << ::testing::PrintToString(host_.Backend().Console());
            return false;
        }
        ClickOn("LoadingText");
        ClickOn("BtnStartNewGame");
        const int story = Game::MorvanelBook()->GetFirstPageWithPageID("Story")->BookPageIndex;
        for (int i = 0; i < 10 && Game::LeftPageIndex != story; ++i) {
            host_.Key(toolkit::Keys::PageDown);
            host_.Advance(500);
        }
        for (int i = 0; i < 30 && !Story().Document().IsInputAdded(); ++i) {
            host_.Key(toolkit::Keys::Space);
            host_.Advance(1200);
        }
        if (Game::LeftPageIndex != story || !Story().Document().IsInputAdded())
            ADD_FAILURE() << "left page " << Game::LeftPageIndex << ", story page " << story
                          << ", command line placed " << Story().Document().IsInputAdded();
        return Game::LeftPageIndex == story && Story().Document().IsInputAdded();
    }

    toolkit::headless::HeadlessApp host_{{900, 650}};
    Vellamore::App game_{host_.GetHost(), [] {
                             auto page = std::make_shared<Vellamore::Page>();
                             page->SetName("MainPage");
                             return page;
                         }};
};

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
