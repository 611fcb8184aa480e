// The game's hooks: meta-commands typed on the command line and the contents-page choices.
#include "Controls/MapLeft.h"
#include "Controls/MapRight.h"
#include "Current/Application.h"
#include "Current/tests/FakeBook.h"
#include "GamePackage.h"
#include "StoryHandle.h"

#include "tests/ResetPlayerState.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

using Morvanel::UI::TableOfContentAction;
using Morvanel::UI::Controls::MorvanelBookPage;
using Morvanel::UI::Current::FakeBook;

namespace {

// Gives each test a fake book that records calls and a fresh StoryHandle. Whether the map halves
// have been placed is remembered statically, outside the handle, so it is reset on both sides of a
// test; otherwise the outcome would depend on which test ran before.
struct StoryHandleFixture : ::testing::Test {
    StoryHandleFixture() {
        Vellamore::StoryHandle::ResetMapPages();
        book.LeftPage = left;
    }
    ~StoryHandleFixture() override { Vellamore::StoryHandle::ResetMapPages(); }

    // The book's two miscellaneous pages, known to the fake book by address only.
    int leftPage = 0, rightPage = 0;
    // The addresses of two plain ints serve as distinct page identities. They may be compared and
    // passed on but must never be dereferenced, since no page object lies behind them.
    MorvanelBookPage* left = reinterpret_cast<MorvanelBookPage*>(&leftPage);
    MorvanelBookPage* right = reinterpret_cast<MorvanelBookPage*>(&rightPage);
    FakeBook book;
    Vellamore::StoryHandle handle;

    bool Choose(TableOfContentAction action) {
        Vellamore::StoryHandle::TocArgs args; // as the book fills it
        args.TocItem = action;
        args.LeftPage = left;
        args.RightPage = right;
        return handle.TocSelect(args);
    }
};

} // namespace

// The table pins down how a line is matched: blanks around it and letter case are ignored, so "
// MAP  " opens the map, but the whole line has to match, so "maps" and "map room" go on to the
// story. Both "hint" and "hints" are accepted.
TEST_F(StoryHandleFixture, MetaCommandsAreKeptFromTheStoryAndRunTheirAction) {
    struct Case {
        const char* Input;
        const char* BookCall; // nullptr: the line goes to the story
    };
    const Case cases[] = {
        {"restart", "RestartGameInit"},
        {"quit", "QuitGameInit"},
        {"help", "ShowManual"},
        {"map", "GoTo MiscPageLeft"},
        {"  MAP  ", "GoTo MiscPageLeft"},
        {"\tHelp\n", "ShowManual"},
        {"hint", "ShowHints"},
        {"Hints", "ShowHints"},
        {"map room", nullptr},
        {"hint about the lamp", nullptr},
        {"maps", nullptr},
        {"re start", nullptr},
        {"", nullptr},
        {"look", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.Input + "\"");
        // The book is shared by all rows, so its record is emptied before each one.
        book.Calls.clear();
        Vellamore::StoryHandle::ParseInputArgs args;
        args.Input = c.Input;
        args.TranscriptText = c.Input;
        const auto result = handle.ParseInput(args);
        EXPECT_EQ(result.Input, c.Input); // passed on unchanged either way
        EXPECT_EQ(result.TranscriptText, c.Input);
        // Exactly one of two things happens: the line continues to the story with no book call, or
        // it stops here after a single one.
        EXPECT_EQ(result.ContinueWithInput, c.BookCall == nullptr);
        if (c.BookCall)
            EXPECT_EQ(book.Calls, std::vector<std::string>{c.BookCall});
        else
            EXPECT_TRUE(book.Calls.empty());
    }
}

// The rows are one sequence and their order matters, because the handle and the map state carry
// over. The first StartNewGame adds both halves; the second, and the RestoreGame after it, add
// nothing. The map is the only choice the hook reports as handled, both before and after the
// halves are in place.
TEST_F(StoryHandleFixture, ContentsHookForEveryChoice) {
    struct Case {
        TableOfContentAction Action;
        bool Handled;
        std::vector<std::string> BookCalls;
    };
    // The map halves are placed by the first start or load of the run only.
    const Case cases[] = {
        {TableOfContentAction::Introduction, false, {}},
        {TableOfContentAction::Map,
         true,
         {"GoTo MiscPageLeft"}}, // before any start: pages without map halves
        {TableOfContentAction::StartNewGame, false, {"AddToPage left", "AddToPage right"}},
        {TableOfContentAction::StartNewGame, false, {}},
        {TableOfContentAction::RestoreGame, false, {}},
        {TableOfContentAction::ContinueGame, false, {}},
        {TableOfContentAction::SaveGame, false, {}},
        {TableOfContentAction::Quit, false, {}},
        {TableOfContentAction::Transcript, false, {}},
        {TableOfContentAction::Map, true, {"GoTo MiscPageLeft"}},
        {TableOfContentAction::Hints, false, {}},
        {TableOfContentAction::Settings, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Action));
        book.Calls.clear();
        EXPECT_EQ(Choose(c.Action), c.Handled);
        EXPECT_EQ(book.Calls, c.BookCalls);
    }
}

// In the table above a start has already placed the halves by the time a game is restored, so the
// restore path needs a run of its own.
TEST_F(StoryHandleFixture, ALoadBeforeAnyStartPlacesTheMapHalves) {
    EXPECT_FALSE(Choose(TableOfContentAction::RestoreGame));
    EXPECT_EQ(book.Calls, (std::vector<std::string>{"AddToPage left", "AddToPage right"}));
}

TEST(MapPages, EachHalfShowsItsArtTableEntryWhenLoaded) {
    using Morvanel::UI::Current::Application;
    Morvanel::UI::ResetPlayerState();
    // No App object is made here to register the package, so the test does it before showing a
    // page.
    Application::SetEntryPointAssembly(Vellamore::GamePackage());
    struct Case {
        std::shared_ptr<Vellamore::Controls::MapPage> Page;
        const char* Url;
        toolkit::Thickness Margin;
        double Width;
    };
    for (const Case& c :
         {Case{std::make_shared<Vellamore::Controls::MapLeft>(), "/resources/vellamore/images/map1left.jpg",
               toolkit::Thickness{2, 20, 0, 0}, 379},
          Case{std::make_shared<Vellamore::Controls::MapRight>(), "/resources/vellamore/images/map1right.jpg",
               toolkit::Thickness{0, 20, 0, 0}, 381}}) {
        SCOPED_TRACE(c.Url);
        // Both pages call their picture "mapArt", so each is shown on a host of its own and the
        // lookup finds the right one.
        toolkit::headless::HeadlessApp app({400, 564});
        app.Show(c.Page);
        const auto& art = app.Find<toolkit::Image>("mapArt");
        EXPECT_EQ(art.Source(), c.Url);
        // Only the left margin and the width differ: the left half covers x from 2 to 381, the
        // right half from 0 to 381. Both start 20 down and are 500 high.
        EXPECT_EQ(app.BoundsOf("mapArt"), (toolkit::Rect{c.Margin.Left, 20, c.Width, 500}));
        EXPECT_EQ(art.Parent()->Name(), "LayoutRoot");
    }
    Morvanel::UI::ResetPlayerState();
}
