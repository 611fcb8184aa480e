/*
 * Checks when the prompt appears, takes the focus and counts a key, on a headless page whose time
 * moves only by Advance. The fixture connects the prompt to its own keyPress_ event and counts
 * Press in presses_. The tests call Show, move the clock around the 1000 ms arming delay, then
 * release a key or click and read the count.
 */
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
        Helpers::HostPage::SetScriptRunner(storage_);
        // Set before the prompt is built, so the family is in place whenever the prompt reads it.
        Current::Font::Set(Current::Font::FontType::Headline, Current::Font::FontDefinition("Georgia", 20));
        more_ = std::make_shared<More>(More::SubscriberOf(keyPress_));
        more_->SetName("ctrlMore");
        more_->Press += [this](More&) { ++presses_; };
        auto root = std::make_shared<toolkit::Grid>();
        root->Children().Add(more_);
        app_.Show(root);
    }
    ~MoreTest() override {
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(nullptr);
    }
    // Raises the event directly, without focus or routing. SubscriberOf drops the argument, so its
    // value does not matter.
    void ReleaseKey() { keyPress_.Raise(32); }

    std::shared_ptr<Storage::MemoryLocalStorage> storage_ = std::make_shared<Storage::MemoryLocalStorage>();
    toolkit::headless::HeadlessApp app_;
    toolkit::Event<int> keyPress_;
    std::shared_ptr<More> more_;
    int presses_ = 0;
};

// Only the family follows the headline font: the size stays 14 although the headline is set to 20.
TEST_F(MoreTest, PromptTextAndFont) {
    EXPECT_EQ(app_.TextOf("TBMore"), "<More>");
    EXPECT_EQ(more_->TBMore()->Font().Size, 14);
    EXPECT_EQ(more_->TBMore()->Font().Family, "Georgia");
    EXPECT_EQ(more_->TBMore()->Margin(), toolkit::Thickness(5, 3, 0, 0));
    EXPECT_FALSE(app_.IsShown("ctrlMore"));
}

TEST_F(MoreTest, ArmedPromptHoldsTheFocusSoKeysTravelThroughItsAncestors) {
    // Nothing holds the focus once the command line has left the page: a key would go to the root
    // only and never reach the surface (a page between) whose keys the keyboard hub follows.
    auto& root = dynamic_cast<toolkit::Grid&>(*more_->Parent());
    // more_ keeps the prompt alive while it has no parent.
    root.Children().Remove(*more_);
    auto surface = std::make_shared<toolkit::Grid>();
    surface->Children().Add(more_);
    root.Children().Add(surface);
    int keysAtSurface = 0;
    surface->KeyUp += [&](toolkit::KeyEventArgs&) { ++keysAtSurface; };
    more_->Show();
    app_.Advance(1000);
    EXPECT_EQ(app_.GetHost().FocusedElement(), more_.get());
    // Sent through the app and not by ReleaseKey, because the route from the focused element up to
    // the surface is what is tested.
    app_.Key(toolkit::Keys::Space);
    EXPECT_EQ(keysAtSurface, 1);
}

// The early key is dropped, not kept for later: after arming at 500 + 500 ms, one more key brings
// the count to 1, not 2.
TEST_F(MoreTest, KeyWithinTheFirstSecondIsNotCounted) {
    more_->Show();
    app_.Advance(500);
    ReleaseKey();
    EXPECT_EQ(presses_, 0);
    EXPECT_FALSE(app_.IsShown("ctrlMore"));
    app_.Advance(500);
    EXPECT_TRUE(app_.IsShown("ctrlMore"));
    ReleaseKey();
    EXPECT_EQ(presses_, 1);
}

// The second Show comes at 900 ms, so arming moves from 1000 to 1900 ms. The key at 1800 ms would
// count if the first delay were still running.
TEST_F(MoreTest, ShowAgainRestartsTheWholeDelay) {
    more_->Show();
    app_.Advance(900);
    more_->Show();
    app_.Advance(900);
    ReleaseKey();
    EXPECT_EQ(presses_, 0);
    app_.Advance(100);
    ReleaseKey();
    EXPECT_EQ(presses_, 1);
}

// The prompt is armed and the click hits the middle of its text, so neither timing nor aim can
// explain the zero.
TEST_F(MoreTest, ClicksNeverContinue) {
    more_->Show();
    app_.Advance(1000);
    const toolkit::Rect box = app_.BoundsOf("TBMore");
    app_.Click({box.X + box.Width / 2, box.Y + box.Height / 2});
    EXPECT_EQ(presses_, 0);
}

TEST_F(MoreTest, HideStopsListeningAndCollapses) {
    more_->Show();
    app_.Advance(1000);
    more_->Hide();
    ReleaseKey();
    EXPECT_EQ(presses_, 0);
    EXPECT_FALSE(app_.IsShown("ctrlMore"));
    // Hidden while still arming: it stays hidden.
    more_->Show();
    app_.Advance(300);
    more_->Hide();
    // Goes well past the 700 ms that were left of the delay when Hide came.
    app_.Advance(1000);
    EXPECT_FALSE(more_->IsArmed());
    EXPECT_FALSE(app_.IsShown("ctrlMore"));
}

} // namespace
} // namespace Morvanel::UI::Controls
