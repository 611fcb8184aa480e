#include "Controls/MorePrompt/More.h"

#include "Current/Font.h"
#include "Helpers/HostPage.h"
#include "Storage/MemoryLocalStorage.h"
#include "Storage/Settings.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls {
namespace {

class MoreTest : public ::testing::Test {
protected:
    MoreTest() {
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(storage);
        Current::Font::Set(Current::Font::FontType::Headline, Current::Font::FontDefinition("Georgia", 20));
        more = std::make_shared<More>(More::SubscriberOf(keyPress));
        more->SetName("ctrlMore");
        more->Press += [this](More&) { ++presses; };
        auto root = std::make_shared<toolkit::Grid>();
        root->Children().Add(more);
        app.Show(root);
    }
    ~MoreTest() override {
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(nullptr);
    }
    void ReleaseKey() { keyPress.Raise(32); }

    std::shared_ptr<Storage::MemoryLocalStorage> storage = std::make_shared<Storage::MemoryLocalStorage>();
    toolkit::headless::HeadlessApp app;
    toolkit::Event<int> keyPress;
    std::shared_ptr<More> more;
    int presses = 0;
};

TEST_F(MoreTest, PromptTextAndFont) {
    EXPECT_EQ(app.TextOf("TBMore"), "<More>");
    EXPECT_EQ(more->TBMore()->Font().Size, 14);
    EXPECT_EQ(more->TBMore()->Font().Family, "Georgia");
    EXPECT_EQ(more->TBMore()->Margin(), toolkit::Thickness(5, 3, 0, 0));
    EXPECT_FALSE(app.IsShown("ctrlMore"));
}

TEST_F(MoreTest, ArmedPromptHoldsTheFocusSoKeysTravelThroughItsAncestors) {
    // Nothing holds the focus once the command line has left the page: a key would go to the root
    // only and never reach the surface (a page between) whose keys the keyboard hub follows.
    auto& root = dynamic_cast<toolkit::Grid&>(*more->Parent());
    root.Children().Remove(*more);
    auto surface = std::make_shared<toolkit::Grid>();
    surface->Children().Add(more);
    root.Children().Add(surface);
    int keysAtSurface = 0;
    surface->KeyUp += [&](toolkit::KeyEventArgs&) { ++keysAtSurface; };
    more->Show();
    app.Advance(1000);
    EXPECT_EQ(app.GetHost().FocusedElement(), more.get());
    app.Key(toolkit::Keys::Space);
    EXPECT_EQ(keysAtSurface, 1);
}

TEST_F(MoreTest, KeyWithinTheFirstSecondIsNotCounted) {
    more->Show();
    app.Advance(500);
    ReleaseKey();
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(app.IsShown("ctrlMore"));
    app.Advance(500);
    EXPECT_TRUE(app.IsShown("ctrlMore"));
    ReleaseKey();
    EXPECT_EQ(presses, 1);
}

TEST_F(MoreTest, ShowAgainRestartsTheWholeDelay) {
    more->Show();
    app.Advance(900);
    more->Show();
    app.Advance(900);
    ReleaseKey();
    EXPECT_EQ(presses, 0);
    app.Advance(100);
    ReleaseKey();
    EXPECT_EQ(presses, 1);
}

TEST_F(MoreTest, ClicksNeverContinue) {
    more->Show();
    app.Advance(1000);
    const toolkit::Rect box = app.BoundsOf("TBMore");
    app.Click({box.X + box.Width / 2, box.Y + box.Height / 2});
    EXPECT_EQ(presses, 0);
}

TEST_F(MoreTest, HideStopsListeningAndCollapses) {
    more->Show();
    app.Advance(1000);
    more->Hide();
    ReleaseKey();
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(app.IsShown("ctrlMore"));
    // Hidden while still arming: it stays hidden.
    more->Show();
    app.Advance(300);
    more->Hide();
    app.Advance(1000);
    EXPECT_FALSE(more->IsArmed());
    EXPECT_FALSE(app.IsShown("ctrlMore"));
}

} // namespace
} // namespace Morvanel::UI::Controls
