/*
 * Checks a single hint drawn as a stack of text copies: its looks at rest, greyed and revealed,
 * the cursor, and the effect on the next hint and on the input focus. Two linked hints share a
 * panel, the first enabled and the second disabled. A click raises Click, whose handler here
 * starts the reveal; the tests then advance the headless clock to look at the storyboards midway
 * or at their end.
 */
#include "Controls/Hints/Hint.h"

#include "HintsFixture.h"

#include "toolkit/core/StackPanel.h"

namespace Morvanel::UI::Controls::Hints {
namespace {

using toolkit::Color;

class HintTest : public HintsFixture {
protected:
    HintTest() {
        panel_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        panel_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        EXPECT_EQ(std::make_shared<Hint>()->Copy(0).Cursor(), toolkit::Cursor::Arrow) << "at creation";
        for (auto* hint : {&first_, &second_}) {
            *hint = std::make_shared<Hint>();
            (*hint)->SetText("Ask Ida about the prism.");
            (*hint)->Click += [this](Hint& h) {
                // The reveal is started by this handler, so clicks_ counts the clicks that a hint
                // accepted, not those it ignored.
                ++clicks_;
                h.RevealHint();
            };
            panel_->Children().Add(*hint);
        }
        first_->SetNextHint(second_);
        // Only the first hint gets this callback, so focusCalls_ counts its finished reveals and
        // not those of the second.
        first_->InputFocus = [this] { ++focusCalls_; };
        first_->SetIsHintEnabled(true);
        second_->SetIsHintEnabled(false);
        app_.Show(panel_);
        // Enabling and disabling are animated too; running past the storyboard's length lets the
        // tests start from settled looks.
        app_.Advance(Hint::StoryboardMs + 20);
    }

    void ExpectColors(const Hint& hint, const std::array<Color, Hint::CopyCount>& colors) {
        for (std::size_t i = 0; i < Hint::CopyCount; ++i)
            EXPECT_EQ(hint.Look(i).Color, colors[i]) << "copy " << i + 1;
    }
    static std::array<Color, Hint::CopyCount> RestColors() {
        std::array<Color, Hint::CopyCount> colors;
        for (std::size_t i = 0; i < Hint::CopyCount; ++i)
            colors[i] = Hint::RestLooks[i].Color;
        return colors;
    }
    static std::array<Color, Hint::CopyCount> Grey() {
        std::array<Color, Hint::CopyCount> colors;
        colors.fill(Hint::DisabledColor);
        return colors;
    }

    std::shared_ptr<toolkit::StackPanel> panel_ = std::make_shared<toolkit::StackPanel>();
    std::shared_ptr<Hint> first_, second_;
    int clicks_ = 0;
    int focusCalls_ = 0;
};

TEST_F(HintTest, AtRestTheSixCopiesAreTintedOffsetAndEnlarged) {
    const double offsets[Hint::CopyCount][2] = {{0, 0}, {0, 2}, {2, 0}, {5, 2}, {6, 3}, {-1, 1}};
    const Color tints[Hint::CopyCount] = {Color::FromUInt(0xE5DBB58E), Color::FromUInt(0xE5C49362),
                                          Color::FromUInt(0xE5E1BE94), Color::FromUInt(0xE5D5AE7E),
                                          Color::FromUInt(0xE5D0A674), Color::FromUInt(0xE5D7AF83)};
    for (std::size_t i = 0; i < Hint::CopyCount; ++i) {
        SCOPED_TRACE(i + 1);
        const toolkit::TextBlock& copy = first_->Copy(i);
        EXPECT_EQ(copy.Name(), "HintTxt" + std::to_string(i + 1));
        EXPECT_EQ(copy.Text(), "Ask Ida about the prism.");
        EXPECT_EQ(copy.Font().Size, 11);
        EXPECT_EQ(copy.Margin().Bottom, 4);
        EXPECT_EQ(first_->Look(i).Color, tints[i]);
        EXPECT_EQ(first_->Look(i).X, offsets[i][0]);
        EXPECT_EQ(first_->Look(i).Y, offsets[i][1]);
        EXPECT_EQ(first_->Look(i).Scale, 1.05);
        // The copies share one layout rectangle although their X and Y differ, so the offsets are
        // no part of the layout.
        EXPECT_EQ(copy.LayoutRect(), first_->Copy(0).LayoutRect()) << "stacked on one spot";
    }
    EXPECT_EQ(first_->Text(), "Ask Ida about the prism.");
    EXPECT_EQ(first_->Copy(0).Cursor(), toolkit::Cursor::Hand) << "enabled";
    ExpectColors(*second_, Grey());
    EXPECT_EQ(second_->Copy(0).Cursor(), toolkit::Cursor::Arrow) << "disabled";
}

TEST_F(HintTest, ClickingRevealsInTheMainColourOverHalfASecondAndEnablesTheNext) {
    // The flag starts out false and the pointer stays on the hint, so no leave can set it: only
    // the finished reveal can make it true below.
    Current::Game::IsInputFocusActive = false;
    ClickOn(first_->Copy(0));
    EXPECT_EQ(clicks_, 1);
    app_.Advance(250);
    EXPECT_NE(first_->Look(0).Color, MainColor) << "half way";
    EXPECT_EQ(focusCalls_, 0);
    // 250 + 300 = 550 ms, just past the half second that the reveal takes.
    app_.Advance(300);
    EXPECT_EQ(first_->Look(0).Color, MainColor);
    for (std::size_t i = 1; i < Hint::CopyCount; ++i)
        EXPECT_EQ(first_->Look(i).Color, Hint::Transparent);
    for (std::size_t i = 0; i < Hint::CopyCount; ++i) {
        // The sixth copy ends at 0, the others at 2. Only the first copy keeps a visible colour,
        // so the revealed text stands at 2, 2.
        EXPECT_EQ(first_->Look(i).X, i == 5 ? 0 : 2);
        EXPECT_EQ(first_->Look(i).Y, i == 5 ? 0 : 2);
        EXPECT_EQ(first_->Look(i).Scale, 1);
    }
    EXPECT_TRUE(Current::Game::IsInputFocusActive) << "the pointer still counts as over the hint, but the"
                                                      " finished reveal hands the focus back";
    EXPECT_EQ(focusCalls_, 1);
    EXPECT_TRUE(second_->IsHintEnabled());
    ExpectColors(*second_, RestColors());
    EXPECT_EQ(second_->Copy(0).Cursor(), toolkit::Cursor::Hand);
}

TEST_F(HintTest, AGreyHintIgnoresClicks) {
    ClickOn(second_->Copy(0));
    app_.Advance(600);
    EXPECT_EQ(clicks_, 0);
    ExpectColors(*second_, Grey());
}

TEST_F(HintTest, ClickingARevealedHintRevealsAgainAndReEnablesTheNext) {
    ClickOn(first_->Copy(0));
    app_.Advance(600);
    ClickOn(second_->Copy(0));
    app_.Advance(600);
    EXPECT_EQ(second_->Look(0).Color, MainColor);
    // Greying the revealed second hint makes it visible whether the next reveal of the first
    // enables it again. It then returns to the rest colours, not to the main one.
    second_->SetIsHintEnabled(false);
    app_.Advance(600);
    ExpectColors(*second_, Grey());

    ClickOn(first_->Copy(0));
    EXPECT_TRUE(first_->RevealStoryboard().IsRunning());
    app_.Advance(600);
    // Two clicks on the first hint and one on the second make three, but only the first hint's two
    // reveals reach the focus callback.
    EXPECT_EQ(clicks_, 3);
    EXPECT_EQ(first_->Look(0).Color, MainColor) << "already there";
    EXPECT_EQ(focusCalls_, 2);
    ExpectColors(*second_, RestColors());
}

TEST_F(HintTest, TheCommandLineKeepsAwayFromTheFocusWhileThePointerIsOverAHint) {
    app_.MouseMove(Centre(first_->Copy(0)));
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
    // The panel sits at the top left, so this point lies off both hints.
    app_.MouseMove({900, 700});
    EXPECT_TRUE(Current::Game::IsInputFocusActive);

    // A hint taken away under the pointer gets no leave: it hands the focus back as it goes.
    app_.MouseMove(Centre(second_->Copy(0)));
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
    panel_->Children().Remove(*second_);
    app_.RunPending();
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
}

TEST_F(HintTest, AHintDestroyedWhileItsStoryboardsRunIsNotReachedByThem) {
    ClickOn(first_->Copy(0));
    app_.Advance(100);
    // Clearing the panel and resetting the pointer gives up the panel's and the fixture's hold on
    // the first hint, 100 ms into its reveal. The second lives on through its own member.
    panel_->Children().Clear();
    first_.reset();
    app_.Advance(600);
    // The reveal never finished, so the focus was never handed back through the callback.
    EXPECT_EQ(focusCalls_, 0);
    EXPECT_TRUE(second_->IsHintEnabled()) << "enabled by the reveal before it went";
}

} // namespace
} // namespace Morvanel::UI::Controls::Hints
