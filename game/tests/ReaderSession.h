#pragma once

// The game as a reader meets it, on a headless host of the window's size: the application started,
// the book opened, a new game begun at the story spread, and commands typed on the command line.
#include "App.h"
#include "Page.h"

#include "Controls/Book/MorvanelBook.h"
#include "Controls/Book/MorvanelBookPage.h"
#include "Current/Game.h"
#include "DocSystem/Document.h"
#include "Pages/Master.h"
#include "Pages/Story.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace Vellamore::Tests {

// A new run before the application object is made: it registers the game package.
struct FreshRun : ::testing::Test {
    FreshRun() { Morvanel::UI::ResetPlayerState(); }
};

class ReaderSession : public FreshRun {
protected:
    using Game = Morvanel::UI::Current::Game;

    ReaderSession() {
        game_.OnStartup();
        host_.Advance(3000);
    }
    ~ReaderSession() override { Morvanel::UI::ResetPlayerState(); }

    void ClickOn(std::string_view name) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(host_.Find(name));
        host_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
        host_.Advance(500);
    }
    Morvanel::UI::Pages::Story& Story() {
        return *host_.Find<Vellamore::Page>("MainPage").StoryPage().MasterPage().StoryPage();
    }
    int StoryPageNumber() { return Game::MorvanelBook()->GetFirstPageWithPageID("Story")->BookPageIndex; }
    // Passes every "More" until the command line stands on the story page again.
    bool PassMore() {
        for (int i = 0; i < 30 && !Story().Document().IsInputAdded(); ++i) {
            host_.Key(toolkit::Keys::Space);
            host_.Advance(1200);
        }
        return Story().Document().IsInputAdded();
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
        for (int i = 0; i < 10 && Game::LeftPageIndex != StoryPageNumber(); ++i) {
            host_.Key(toolkit::Keys::PageDown);
            host_.Advance(500);
        }
        const bool placed = PassMore();
        if (Game::LeftPageIndex != StoryPageNumber() || !placed)
            ADD_FAILURE() << "left page " << Game::LeftPageIndex << ", story page " << StoryPageNumber()
                          << ", command line placed " << placed;
        return Game::LeftPageIndex == StoryPageNumber() && placed;
    }
    // Types the command and waits for its turn to be shown, passing any "More".
    bool Command(const std::string& line) {
        host_.TypeText(line);
        host_.Key(toolkit::Keys::Enter);
        host_.Advance(1500);
        return PassMore();
    }

    toolkit::headless::HeadlessApp host_{{900, 650}};
    Vellamore::App game_{host_.GetHost(), [] {
                             auto page = std::make_shared<Vellamore::Page>();
                             page->SetName("MainPage");
                             return page;
                         }};
};

} // namespace Vellamore::Tests
