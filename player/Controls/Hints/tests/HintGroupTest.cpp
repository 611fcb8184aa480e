/*
 * Checks how a hint group moves between Closed, Opening, Open and Closing, driven by clicks on its
 * title and by a ticker. The fixture shows a group of three one-line hints in a headless host, and
 * the tests move the host's clock by hand, so heights can be compared tick by tick. The texts stay
 * with the group throughout, while the hint controls exist from opening until the area has shut
 * again.
 */
#include "Controls/Hints/HintGroup.h"

#include "HintsFixture.h"

namespace Morvanel::UI::Controls::Hints {
namespace {

using State = HintGroup::State;

// Headless metrics: an 11 px line is ceil(1.25 * 11) = 14 px high, so a one-line hint counts 14 + 5.
constexpr double OneLineHint = 19;

class HintGroupTest : public HintsFixture {
protected:
    HintGroupTest() {
        group_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        group_->SetQuestion("How do I light the lamp?");
        for (const char* text : {"The lamp needs its prism.", "Find the prism.", "Light the lamp."})
            group_->AddHint(text);
        group_->HintGroupOpen += [this](HintGroup&) { ++opens_; };
        // The group must be in the host before a click, since ClickOn works from the element's
        // bounds on the surface.
        app_.Show(group_);
    }

    void ClickTitle() { ClickOn(group_->TitleText()); }

    std::shared_ptr<HintGroup> group_ = std::make_shared<HintGroup>();
    int opens_ = 0;
};

TEST_F(HintGroupTest, AClosedGroupKeepsItsTextsAndNoHintControls) {
    EXPECT_EQ(group_->GetState(), State::Closed);
    EXPECT_EQ(group_->TitleText().Text(), "How do I light the lamp?");
    EXPECT_EQ(group_->TitleText().Cursor(), toolkit::Cursor::Hand);
    EXPECT_EQ(group_->HintTexts().size(), 3u);
    EXPECT_TRUE(group_->Hints().empty());
    EXPECT_EQ(group_->HintsPanel().ActualHeight(), 0);
}

TEST_F(HintGroupTest, OpeningSlidesTheHints25PixelsEvery100Milliseconds) {
    ClickTitle();
    EXPECT_EQ(opens_, 1);
    EXPECT_EQ(group_->GetState(), State::Opening);
    const auto hints = group_->Hints();
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_TRUE(hints[0]->IsHintEnabled());
    EXPECT_FALSE(hints[1]->IsHintEnabled());
    EXPECT_FALSE(hints[2]->IsHintEnabled());
    EXPECT_EQ(hints[0]->NextHint(), hints[1]);
    EXPECT_EQ(hints[1]->NextHint(), hints[2]);
    EXPECT_EQ(hints[2]->NextHint(), nullptr);
    EXPECT_EQ(group_->FullHeight(), 3 * OneLineHint);

    // Two steps of 25 give 25 and 50; a third would give 75, so it stops at the full height of 3 *
    // 19 = 57.
    const double expected[] = {25, 50, 3 * OneLineHint};
    for (double height : expected) {
        app_.Advance(HintGroup::TickMs);
        EXPECT_EQ(group_->CurrentHeight(), height);
        EXPECT_EQ(group_->HintsPanel().ActualHeight(), height);
        ASSERT_TRUE(group_->HintsPanel().Clip().has_value());
        EXPECT_EQ(group_->HintsPanel().Clip()->Bounds().Height, height) << "what lies below is cut off";
    }
    EXPECT_EQ(group_->GetState(), State::Open);
}

TEST_F(HintGroupTest, ClicksOnTheTitleWhileItSlidesAreIgnored) {
    ClickTitle();
    app_.Advance(HintGroup::TickMs);
    ClickTitle();
    EXPECT_EQ(group_->GetState(), State::Opening);
    EXPECT_EQ(opens_, 1);
    // After one tick the height is 25 and two more reach 57; the 500 ms have to cover them before
    // a click on the title counts again.
    app_.Advance(500);
    ASSERT_EQ(group_->GetState(), State::Open);
    ClickTitle();
    EXPECT_EQ(group_->GetState(), State::Closing);
    app_.Advance(HintGroup::TickMs);
    ClickTitle();
    EXPECT_EQ(group_->GetState(), State::Closing);
    EXPECT_EQ(opens_, 1);
}

TEST_F(HintGroupTest, ClosingAndReopeningHidesEveryHintAgain) {
    ClickTitle();
    app_.Advance(500);
    // Revealing the first hint enables the second, which gives the group a state that reopening
    // must not bring back.
    group_->Hints()[0]->RevealHint();
    app_.Advance(600);
    ASSERT_TRUE(group_->Hints()[1]->IsHintEnabled());

    group_->Close();
    EXPECT_EQ(group_->GetState(), State::Closing);
    app_.Advance(2 * HintGroup::TickMs);
    // 57 - 50 leaves 7 pixels, less than a step, so the third tick shuts the area and drops the
    // controls.
    EXPECT_EQ(group_->CurrentHeight(), 3 * OneLineHint - 50);
    EXPECT_EQ(group_->Hints().size(), 3u) << "the controls go only when the area is shut";
    app_.Advance(HintGroup::TickMs);
    EXPECT_EQ(group_->GetState(), State::Closed);
    EXPECT_TRUE(group_->Hints().empty());
    EXPECT_EQ(group_->FullHeight(), 0);
    EXPECT_EQ(group_->HintTexts().size(), 3u);

    ClickTitle();
    const auto hints = group_->Hints();
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_TRUE(hints[0]->IsHintEnabled());
    EXPECT_FALSE(hints[1]->IsHintEnabled());
    EXPECT_EQ(hints[0]->Look(0).Color, Hint::RestLooks[0].Color) << "unrevealed";
    EXPECT_EQ(group_->FullHeight(), 3 * OneLineHint);
}

TEST_F(HintGroupTest, CloseDoesNothingUnlessTheGroupIsOpen) {
    group_->Close();
    EXPECT_EQ(group_->GetState(), State::Closed);
    ClickTitle();
    // The slide has begun but no tick has run yet; Close leaves such a group Opening instead of
    // turning it round.
    group_->Close();
    EXPECT_EQ(group_->GetState(), State::Opening);
}

TEST_F(HintGroupTest, AnEmptyHintCounts20PixelsAndATopicWithoutHintsOpensAtOnce) {
    auto other = std::make_shared<HintGroup>();
    other->SetQuestion("Stuck?");
    other->AddHint("");
    other->AddHint("Light the lamp.");
    app_.Show(other);
    ClickOn(other->TitleText());
    EXPECT_EQ(other->FullHeight(), (HintGroup::EmptyHintHeight + HintGroup::HintGap) + OneLineHint);

    auto bare = std::make_shared<HintGroup>();
    bare->SetQuestion("Anything?");
    app_.Show(bare);
    ClickOn(bare->TitleText());
    // With nothing to slide, the group still passes through Opening, and the first tick finds the
    // height of 0 already full.
    EXPECT_EQ(bare->GetState(), State::Opening);
    app_.Advance(HintGroup::TickMs);
    EXPECT_EQ(bare->GetState(), State::Open);
    EXPECT_EQ(bare->CurrentHeight(), 0);
}

TEST_F(HintGroupTest, AGroupDestroyedWhileSlidingIsNotReachedByItsTicker) {
    ClickTitle();
    app_.Advance(HintGroup::TickMs);
    ASSERT_EQ(group_->GetState(), State::Opening);
    ASSERT_GT(app_.GetHost().RunningStoryboards(), 0u);
    // Showing another root takes the group out of the host, so the fixture's pointer is the last
    // owner and the reset below frees the group.
    app_.Show(std::make_shared<toolkit::Grid>());
    const std::weak_ptr<HintGroup> gone = group_;
    group_.reset();
    ASSERT_TRUE(gone.expired());
    // The ticker, and the storyboards of the group's hints, went with it: nothing is left to call
    // into the freed group (its next tick would slide it).
    EXPECT_EQ(app_.GetHost().RunningStoryboards(), 0u);
    // Time runs on so that a ticker left behind would get its chance to fire.
    app_.Advance(500);
}

} // namespace
} // namespace Morvanel::UI::Controls::Hints
