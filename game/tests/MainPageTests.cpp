// The main page's loaded sequence through the player's root view, on a headless host.
#include "App.h"
#include "Current/Application.h"
#include "Current/Game.h"
#include "GamePackage.h"
#include "Page.h"
#include "StoryHandle.h"

#include "tests/ResetPlayerState.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>

using Morvanel::UI::Current::Application;
using Morvanel::UI::Current::Game;

namespace {

// Looks for an entire console entry: a line that merely contains the text does not count.
bool HasLine(const std::vector<std::string>& console, const std::string& line) {
    return std::find(console.begin(), console.end(), line) != console.end();
}

} // namespace

TEST(MainPage, LoadedRegistersTheGameAndLoadsTheStory) {
    // The game package and the other player state are global, so they are cleared before App is
    // constructed and again at the end, for the tests that follow.
    Morvanel::UI::ResetPlayerState();
    toolkit::headless::HeadlessApp host({900, 650});
    Vellamore::App app(host.GetHost(), [] { return std::make_shared<Vellamore::Page>(); });
    app.OnStartup();
    // Host time has to pass before the loaded sequence has run, so the console is read only
    // afterwards.
    host.Advance(2000);

    const auto& console = host.Backend().Console();
    EXPECT_TRUE(HasLine(console, "[VEA] Page_Loaded: calling LoadStory..."))
        << ::testing::PrintToString(console);
    EXPECT_TRUE(HasLine(console, "[VEA] Page_Loaded: LoadStory complete."))
        << ::testing::PrintToString(console);
    EXPECT_EQ(Application::GameAssembly(), Vellamore::GamePackage());
    EXPECT_EQ(Application::AppResources, &host.GetHost().Resources());
    // The cast gives null for an unset handle as well as for a handle of another type, so one
    // check covers both.
    EXPECT_NE(std::dynamic_pointer_cast<Vellamore::StoryHandle>(Game::StoryHandle), nullptr);
    EXPECT_EQ(host.Find("StoryPage").Parent()->Name(), "LayoutRoot");
    Morvanel::UI::ResetPlayerState();
}
