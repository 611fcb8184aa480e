#include "Controls/Hints/Hint.h"

#include "HintsFixture.h"

#include "toolkit/core/StackPanel.h"

namespace Morvanel::UI::Controls::Hints {
namespace {

using toolkit::Color;

class HintTest : public HintsFixture {
protected:
    HintTest() {
        panel->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        panel->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        EXPECT_EQ(std::make_shared<Hint>()->Copy(0).Cursor(), toolkit::Cursor::Arrow) << "at creation";
        for (auto* hint : {&first, &second}) {
            *hint = std::make_shared<Hint>();
            (*hint)->SetText("Ask Ida about the prism.");
            (*hint)->Click += [this](Hint& h) {
                ++clicks;
                h.RevealHint();
            };
            panel->Children().Add(*hint);
        }
        first->SetNextHint(second);
        first->InputFocus = [this] { ++focusCalls; };
        first->SetIsHintEnabled(true);
        second->SetIsHintEnabled(false);
        app.Show(panel);
        app.Advance(Hint::StoryboardMs + 20);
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

    std::shared_ptr<toolkit::StackPanel> panel = std::make_shared<toolkit::StackPanel>();
    std::shared_ptr<Hint> first, second;
    int clicks = 0;
    int focusCalls = 0;
};

TEST_F(HintTest, AtRestTheSixCopiesAreTintedOffsetAndEnlarged) {
    const double offsets[Hint::CopyCount][2] = {{0, 0}, {0, 2}, {2, 0}, {5, 2}, {6, 3}, {-1, 1}};
    const Color tints[Hint::CopyCount] = {Color::FromUInt(0xE5DBB58E), Color::FromUInt(0xE5C49362),
                                          Color::FromUInt(0xE5E1BE94), Color::FromUInt(0xE5D5AE7E),
                                          Color::FromUInt(0xE5D0A674), Color::FromUInt(0xE5D7AF83)};
    for (std::size_t i = 0; i < Hint::CopyCount; ++i) {
        SCOPED_TRACE(i + 1);
        const toolkit::TextBlock& copy = first->Copy(i);
        EXPECT_EQ(copy.Name(), "HintTxt" + std::to_string(i + 1));
        EXPECT_EQ(copy.Text(), "Ask Ida about the prism.");
        EXPECT_EQ(copy.Font().Size, 11);
        EXPECT_EQ(copy.Margin().Bottom, 4);
        EXPECT_EQ(first->Look(i).Color, tints[i]);
        EXPECT_EQ(first->Look(i).X, offsets[i][0]);
        EXPECT_EQ(first->Look(i).Y, offsets[i][1]);
        EXPECT_EQ(first->Look(i).Scale, 1.05);
        EXPECT_EQ(copy.LayoutRect(), first->Copy(0).LayoutRect()) << "stacked on one spot";
    }
    EXPECT_EQ(first->Text(), "Ask Ida about the prism.");
    EXPECT_EQ(first->Copy(0).Cursor(), toolkit::Cursor::Hand) << "enabled";
    ExpectColors(*second, Grey());
    EXPECT_EQ(second->Copy(0).Cursor(), toolkit::Cursor::Arrow) << "disabled";
}

TEST_F(HintTest, ClickingRevealsInTheMainColourOverHalfASecondAndEnablesTheNext) {
    Current::Game::IsInputFocusActive = false;
    ClickOn(first->Copy(0));
    EXPECT_EQ(clicks, 1);
    app.Advance(250);
    EXPECT_NE(first->Look(0).Color, MainColor) << "half way";
    EXPECT_EQ(focusCalls, 0);
    app.Advance(300);
    EXPECT_EQ(first->Look(0).Color, MainColor);
    for (std::size_t i = 1; i < Hint::CopyCount; ++i)
        EXPECT_EQ(first->Look(i).Color, Hint::Transparent);
    for (std::size_t i = 0; i < Hint::CopyCount; ++i) {
        EXPECT_EQ(first->Look(i).X, i == 5 ? 0 : 2);
        EXPECT_EQ(first->Look(i).Y, i == 5 ? 0 : 2);
        EXPECT_EQ(first->Look(i).Scale, 1);
    }
    EXPECT_TRUE(Current::Game::IsInputFocusActive) << "the pointer still counts as over the hint, but the"
                                                      " finished reveal hands the focus back";
    EXPECT_EQ(focusCalls, 1);
    EXPECT_TRUE(second->IsHintEnabled());
    ExpectColors(*second, RestColors());
    EXPECT_EQ(second->Copy(0).Cursor(), toolkit::Cursor::Hand);
}

TEST_F(HintTest, AGreyHintIgnoresClicks) {
    ClickOn(second->Copy(0));
    app.Advance(600);
    EXPECT_EQ(clicks, 0);
    ExpectColors(*second, Grey());
}

TEST_F(HintTest, ClickingARevealedHintRevealsAgainAndReEnablesTheNext) {
    ClickOn(first->Copy(0));
    app.Advance(600);
    ClickOn(second->Copy(0));
    app.Advance(600);
    EXPECT_EQ(second->Look(0).Color, MainColor);
    second->SetIsHintEnabled(false);
    app.Advance(600);
    ExpectColors(*second, Grey());

    ClickOn(first->Copy(0));
    EXPECT_TRUE(first->RevealStoryboard().IsRunning());
    app.Advance(600);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(first->Look(0).Color, MainColor) << "already there";
    EXPECT_EQ(focusCalls, 2);
    ExpectColors(*second, RestColors());
}

TEST_F(HintTest, TheCommandLineKeepsAwayFromTheFocusWhileThePointerIsOverAHint) {
    app.MouseMove(Centre(first->Copy(0)));
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
    app.MouseMove({900, 700});
    EXPECT_TRUE(Current::Game::IsInputFocusActive);

    // A hint taken away under the pointer gets no leave: it hands the focus back as it goes.
    app.MouseMove(Centre(second->Copy(0)));
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
    panel->Children().Remove(*second);
    app.RunPending();
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
}

TEST_F(HintTest, AHintDestroyedWhileItsStoryboardsRunIsNotReachedByThem) {
    ClickOn(first->Copy(0));
    app.Advance(100);
    panel->Children().Clear();
    first.reset();
    app.Advance(600);
    EXPECT_EQ(focusCalls, 0);
    EXPECT_TRUE(second->IsHintEnabled()) << "enabled by the reveal before it went";
}

} // namespace
} // namespace Morvanel::UI::Controls::Hints
