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
    WaitTest() { ResetPlayerState(); }
    ~WaitTest() override { ResetPlayerState(); }
    void Mount() {
        wait = std::make_shared<Wait>();
        wait->SetName("Wait");
        auto root = std::make_shared<toolkit::Grid>();
        root->Children().Add(wait);
        app.Show(root);
    }
    bool Shown() const { return app.IsShown("Wait"); }
    std::string Message() const { return wait->WaitText()->Text(); }

    toolkit::headless::HeadlessApp app;
    std::shared_ptr<Wait> wait;
};

TEST_F(WaitTest, BeforeTheFirstShowItIsCollapsedWithItsDefaultText) {
    Mount();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Message(), "Please wait");
    EXPECT_EQ(wait->Dots()[7]->Fill()->SolidColor, toolkit::Color::FromArgb(0xCC, 0, 0, 0));
}

TEST_F(WaitTest, HiddenWithinTheGraceDelayItNeverAppears) {
    Mount();
    wait->Show();
    app.Advance(1500);
    wait->Hide();
    app.Advance(5000);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(wait->IsSpinning());
}

TEST_F(WaitTest, DelayedShowAppearsAfterTwoSeconds) {
    Mount();
    wait->Show();
    app.Advance(1999);
    EXPECT_FALSE(Shown());
    app.Advance(1);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(wait->IsSpinning());
}

TEST_F(WaitTest, InstantShowAndTheMessagesCycleEveryTwentySeconds) {
    Settings::WaitMessages = "Please wait.|Please wait..|Please wait...";
    Mount();
    wait->Show(Wait::Start::Instantly);
    EXPECT_TRUE(Shown());
    std::vector<std::string> seen{Message()};
    for (int i = 0; i < 3; ++i) {
        app.Advance(20000);
        seen.push_back(Message());
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Please wait.", "Please wait..", "Please wait...", "Please wait."}));
}

TEST_F(WaitTest, SecondShowCollapsesAndStartsAgainAtTheFirstMessage) {
    Settings::WaitMessages = "one|two";
    Mount();
    wait->Show(Wait::Start::Instantly);
    app.Advance(20000);
    EXPECT_EQ(Message(), "two");
    wait->Show();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Message(), "one");
    app.Advance(2000);
    EXPECT_TRUE(Shown());
}

TEST_F(WaitTest, EmptySettingShowsTheSpinnerWithoutText) {
    Mount();
    wait->Show(Wait::Start::Instantly);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Message(), "");
}

TEST_F(WaitTest, TheDarkDotRunsClockwise) {
    Mount();
    wait->Show(Wait::Start::Instantly);
    app.Advance(150);
    // At 0.15 s the second dot is the darkest.
    EXPECT_EQ(wait->Dots()[1]->Fill()->SolidColor.A, 0xCC);
    EXPECT_EQ(wait->Dots()[0]->Fill()->SolidColor.A, 0x9C);
    wait->Hide();
    EXPECT_EQ(wait->Dots()[0]->Fill()->SolidColor.A, 0x1E); // declared fills again
}

} // namespace
} // namespace Morvanel::UI::Controls
