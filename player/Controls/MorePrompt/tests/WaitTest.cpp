/*
 * Checks the overlay's timing, messages and dot colours on a headless page with a hand-moved
 * clock. Each test mounts a new overlay, after filling the WaitMessages setting where it needs
 * texts, then calls Show or Hide and advances to either side of the 2 s grace or the 20 s message
 * period.
 */
#include "Controls/MorePrompt/Wait.h"

#include "Current/Settings.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/core/Grid.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls {
namespace {

class WaitTest : public ::testing::Test {
protected:
    // Player state is shared between tests, so it is reset on both sides of each one; a
    // WaitMessages value would otherwise reach the next test.
    WaitTest() { ResetPlayerState(); }
    ~WaitTest() override { ResetPlayerState(); }
    void Mount() {
        wait_ = std::make_shared<Wait>();
        wait_->SetName("Wait");
        auto root = std::make_shared<toolkit::Grid>();
        root->Children().Add(wait_);
        app_.Show(root);
    }
    bool Shown() const { return app_.IsShown("Wait"); }
    std::string Message() const { return wait_->WaitText()->Text(); }

    toolkit::headless::HeadlessApp app_;
    std::shared_ptr<Wait> wait_;
};

TEST_F(WaitTest, BeforeTheFirstShowItIsCollapsedWithItsDefaultText) {
    Mount();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Message(), "Please wait");
    EXPECT_EQ(wait_->Dots()[7]->Fill()->SolidColor, toolkit::Color::FromArgb(0xCC, 0, 0, 0));
}

// Hide comes with 500 ms of the grace left; the 5 s after it would let a forgotten delay show the
// overlay.
TEST_F(WaitTest, HiddenWithinTheGraceDelayItNeverAppears) {
    Mount();
    wait_->Show();
    app_.Advance(1500);
    wait_->Hide();
    app_.Advance(5000);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(wait_->IsSpinning());
}

TEST_F(WaitTest, HiddenItLeavesNothingRunningThatWakesThePage) {
    Mount();
    // The two starts leave different things to stop after 100 ms: the pending grace delay, or the
    // spinner and the message timer.
    for (const Wait::Start start : {Wait::Start::AfterGrace, Wait::Start::Instantly}) {
        wait_->Show(start);
        app_.Advance(100);
        wait_->Hide();
        app_.RunPending();
        EXPECT_EQ(app_.GetHost().RunningStoryboards(), 0u);
    }
}

TEST_F(WaitTest, DelayedShowAppearsAfterTwoSeconds) {
    Mount();
    wait_->Show();
    app_.Advance(1999);
    EXPECT_FALSE(Shown());
    app_.Advance(1);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(wait_->IsSpinning());
}

// Three periods over three messages give the indexes 0, 1, 2, 0, so both the wrap and the timer's
// restart are covered.
TEST_F(WaitTest, InstantShowAndTheMessagesCycleEveryTwentySeconds) {
    Settings::WaitMessages = "Please wait.|Please wait..|Please wait...";
    Mount();
    wait_->Show(Wait::Start::Instantly);
    EXPECT_TRUE(Shown());
    std::vector<std::string> seen{Message()};
    for (int i = 0; i < 3; ++i) {
        app_.Advance(20000);
        seen.push_back(Message());
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Please wait.", "Please wait..", "Please wait...", "Please wait."}));
}

// The index stands at 1 when the second Show comes, and that Show is a delayed one, so the visible
// overlay must vanish for a new grace.
TEST_F(WaitTest, SecondShowCollapsesAndStartsAgainAtTheFirstMessage) {
    Settings::WaitMessages = "one|two";
    Mount();
    wait_->Show(Wait::Start::Instantly);
    app_.Advance(20000);
    EXPECT_EQ(Message(), "two");
    wait_->Show();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Message(), "one");
    app_.Advance(2000);
    EXPECT_TRUE(Shown());
}

// The reset leaves the setting empty, which splits into one empty message; it replaces the default
// "Please wait".
TEST_F(WaitTest, EmptySettingShowsTheSpinnerWithoutText) {
    Mount();
    wait_->Show(Wait::Start::Instantly);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Message(), "");
}

TEST_F(WaitTest, TheDarkDotRunsClockwise) {
    Mount();
    wait_->Show(Wait::Start::Instantly);
    // Exactly one step, so the colours sit on a key frame: index (1 + 8 - 1) % 8 = 0 for the
    // second dot, 1 for the first.
    app_.Advance(150);
    // At 0.15 s the second dot is the darkest.
    EXPECT_EQ(wait_->Dots()[1]->Fill()->SolidColor.A, 0xCC);
    EXPECT_EQ(wait_->Dots()[0]->Fill()->SolidColor.A, 0x9C);
    wait_->Hide();
    EXPECT_EQ(wait_->Dots()[0]->Fill()->SolidColor.A, 0x1E); // declared fills again
}

} // namespace
} // namespace Morvanel::UI::Controls
