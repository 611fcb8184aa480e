/*
 * Injects pointer events into a headless app at surface points, moves time on with Advance, and
 * checks how the book's text button and page answer. The button tests share a fixture that resets
 * the player's static state before and after, sets up the fonts and counts clicks. The page tests
 * build their own page and put the static Settings back to defaults before they start. They cover
 * telling single from double clicks by the gap between releases, the emptiness rule, the order of
 * the page's children and the look of the two sides.
 */
#include "Controls/Book/MorvanelBookPage.h"
#include "Controls/Book/TextButton.h"

#include "Current/Font.h"
#include "Current/Settings.h"
#include "Helpers/Color.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Morvanel::UI;
using Controls::TextButton;
using Current::Font;

// Two different colours for the two font roles, so that an assertion on the label can tell which
// role its colour came from.
constexpr toolkit::Color HeadlineColor = toolkit::Color::FromUInt(0xFF112233);
constexpr toolkit::Color MainColor = toolkit::Color::FromUInt(0xFF445566);

class TextButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset stands before the font set-up, so that it cannot undo it.
        ResetPlayerState();
        // The loop has to run before the two colour changes below: it writes a fresh definition
        // for every role and would overwrite them.
        for (std::size_t role = 0; role < Font::RoleCount; ++role)
            Font::Set(static_cast<Font::FontType>(role), Font::FontDefinition("Georgia", 16));
        // auto takes a copy of the definition, so the new colour reaches the role only through the
        // Set that follows.
        auto headline = Font::Get(Font::FontType::Headline);
        headline.Color = toolkit::SolidBrush(HeadlineColor);
        Font::Set(Font::FontType::Headline, headline);
        auto main = Font::Get(Font::FontType::Main);
        main.Color = toolkit::SolidBrush(MainColor);
        Font::Set(Font::FontType::Main, main);

        button_ = std::make_shared<TextButton>();
        button_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        button_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        // The margin keeps the button away from the surface corner; the tests use the point {5, 5}
        // as "off the button".
        button_->SetMargin({100, 100, 0, 0});
        button_->SetText("Start a New Game");
        button_->Click += [this](TextButton&) { ++clicks_; };
        app_.Show(button_);
    }
    void TearDown() override { ResetPlayerState(); }

    // The centre of the label, not of the whole button, in surface coordinates. It is worked out
    // at each call from the current bounds: a label at X 105 that is 120 wide gives X 165.
    toolkit::Point Inside() const {
        const auto r = toolkit::headless::HeadlessApp::SurfaceBounds(button_->ButtonText());
        return {r.X + r.Width / 2, r.Y + r.Height / 2};
    }

    toolkit::headless::HeadlessApp app_;
    std::shared_ptr<TextButton> button_;
    int clicks_ = 0;
};

TEST_F(TextButtonTest, ColoursFollowThePointerAndReturnToTheHeadlineColour) {
    // The Main colour holds until the pointer has been over the button and left; after that the
    // label goes to the Headline colour, although the font type is still Main.
    button_->SetFontType(Font::FontType::Main);
    EXPECT_EQ(button_->LabelColor(), MainColor);
    app_.MouseMove(Inside());
    // 150 ms is longer than the 100 ms colour move, so the assertion reads the end colour and not
    // a blend on the way to it.
    app_.Advance(150);
    EXPECT_EQ(button_->LabelColor(), TextButton::MouseOverColor);
    app_.MouseDown(Inside());
    app_.Advance(150);
    EXPECT_EQ(button_->LabelColor(), TextButton::PressedColor);
    // The release comes while the pointer is still over the label, so it makes the one click
    // counted below; then the pointer leaves.
    app_.MouseUp(Inside());
    app_.MouseMove({5, 5});
    app_.Advance(150);
    EXPECT_EQ(button_->LabelColor(), HeadlineColor) << "not the Main colour";
    EXPECT_EQ(clicks_, 1);

    // A colour set explicitly takes the place of the Headline colour as the one to return to.
    button_->SetForegroundColor(toolkit::Color::FromUInt(0xFFC0A177));
    app_.MouseMove(Inside());
    app_.Advance(150);
    app_.MouseMove({5, 5});
    app_.Advance(150);
    EXPECT_EQ(button_->LabelColor(), toolkit::Color::FromUInt(0xFFC0A177));
}

TEST_F(TextButtonTest, ADisabledButtonIsGreyAndIgnoresThePointer) {
    button_->SetEnabled(false);
    EXPECT_EQ(button_->LabelColor(), TextButton::DisabledColor);
    // Time moves on after the click so that a colour move started by it would have ended and would
    // show in the label.
    app_.Click(Inside());
    app_.Advance(150);
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(button_->LabelColor(), TextButton::DisabledColor);
    button_->SetEnabled(true);
    // Enabling restores the normal colour at once: no time is advanced before this check, as with
    // the grey above.
    EXPECT_EQ(button_->LabelColor(), HeadlineColor);
}

TEST_F(TextButtonTest, AReleaseClicksOnlyOverTheLabelAndTheWidthFollowsTheText) {
    // The press lands on the label but the release does not, so the pair makes no click. The full
    // click afterwards shows that the broken-off press leaves nothing behind.
    app_.MouseDown(Inside());
    app_.MouseMove({5, 5});
    app_.MouseUp({5, 5});
    EXPECT_EQ(clicks_, 0);
    app_.Click(Inside());
    EXPECT_EQ(clicks_, 1);
    EXPECT_DOUBLE_EQ(button_->Width(), button_->ButtonText().TextWidth() + 10);
}

// Needs a button of its own, because the fixture's button has a Click subscriber from SetUp.
TEST_F(TextButtonTest, WithoutSubscribersAReleaseRaisesNothingAndGoesOnToTheControlsBeneath) {
    auto root = std::make_shared<toolkit::Grid>();
    root->SetBackground(toolkit::SolidBrush({0, 255, 255, 255}));
    auto quiet = std::make_shared<TextButton>();
    quiet->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    quiet->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    quiet->SetText("<");
    root->Children().Add(quiet);
    int beneath = 0;
    // Counts a release only if it arrives at the root with Handled still false; one that the
    // button swallowed or marked as handled would leave the count at 0.
    root->MouseLeftButtonUp += [&](toolkit::MouseButtonEventArgs& args) {
        if (!args.Handled) ++beneath;
    };
    app_.Show(root);
    const auto r = toolkit::headless::HeadlessApp::SurfaceBounds(quiet->ButtonText());
    app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
    EXPECT_EQ(beneath, 1);
}

TEST_F(TextButtonTest, AButtonGoneWhileItsColourMovesIsNotWrittenInto) {
    // A click's release starts the move back to the normal colour; the next prompt's topics replace
    // the button well inside its 100 ms.
    app_.Click(Inside());
    // Without a running storyboard at this point the rest of the test would prove nothing.
    ASSERT_GT(app_.GetHost().RunningStoryboards(), 0u);
    app_.Show(std::make_shared<toolkit::Grid>());
    // The fixture's own reference has to go before the check. If the weak pointer has expired
    // then, neither the app nor the running storyboard keeps the button alive.
    const std::weak_ptr<TextButton> gone = button_;
    button_.reset();
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(app_.GetHost().RunningStoryboards(), 0u);
    // Goes past the planned end of the colour move, when a storyboard still tied to the button
    // would write into a destroyed object.
    app_.Advance(150);
    EXPECT_EQ(clicks_, 1);
}

// One run of releases with the counts expected at its end; n gaps stand for n + 1 releases.
struct ReleaseCase {
    std::vector<double> gapsMs; // between one release and the next
    int clicks;
    int doubleClicks;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter as text
// instead of raw bytes.
void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << "gaps";
    for (const double gap : c.gapsMs)
        *os << " " << gap;
    *os << " ms";
}

class ClickManagerTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ClickManagerTest, TellsSingleFromDoubleClicks) {
    toolkit::headless::HeadlessApp app;
    Settings::ResetToDefaults();
    // The page lies at the surface's top left with this size, so the click point {200, 200} is
    // inside it.
    Settings::BookPageWidth = 381;
    Settings::BookPageHeight = 538;
    auto page = std::make_shared<Controls::MorvanelBookPage>("Story", 4);
    page->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    page->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    int clicks = 0, doubleClicks = 0;
    page->Click += [&](Controls::MorvanelBookPage&, const toolkit::MouseButtonEventArgs&) { ++clicks; };
    page->DoubleClick +=
        [&](Controls::MorvanelBookPage&, const toolkit::MouseButtonEventArgs&) { ++doubleClicks; };
    app.Show(page);
    app.Click({200, 200});
    for (const double gap : GetParam().gapsMs) {
        app.Advance(gap);
        app.Click({200, 200});
    }
    // A single click is reported late, once no second release has followed. This wait lets the
    // last pending one come through before the counts are read.
    app.Advance(400);
    EXPECT_EQ(clicks, GetParam().clicks);
    EXPECT_EQ(doubleClicks, GetParam().doubleClicks);
}

// With a gap of 250 ms two releases make one double click and no single ones; with 350 ms they are
// two single clicks. In the last case the first two releases pair up and the third ends as a
// single click during the closing wait.
INSTANTIATE_TEST_SUITE_P(Gaps, ClickManagerTest,
                         ::testing::Values(ReleaseCase{{250}, 0, 1}, ReleaseCase{{350}, 2, 0},
                                           // the third release starts a new pending click
                                           ReleaseCase{{100, 100}, 1, 1}));

TEST(MorvanelBookPageTest, EmptyMeansNoContentOrAnEmptyStackPanel) {
    toolkit::headless::HeadlessApp app;
    Settings::ResetToDefaults();
    Controls::MorvanelBookPage page("BackPage", 4);
    EXPECT_TRUE(page.IsEmpty());
    auto panel = std::make_shared<toolkit::StackPanel>();
    page.PageScrollViewer().SetContent(panel);
    EXPECT_TRUE(page.IsEmpty());
    // The page holds the same panel, so adding a child changes the answer without setting the
    // content again.
    panel->Children().Add(std::make_shared<toolkit::TextBlock>());
    EXPECT_FALSE(page.IsEmpty());
    // The grid has no children either, yet the page is not empty: looking inside the content
    // applies to a stack panel, not to a grid.
    page.PageScrollViewer().SetContent(std::make_shared<toolkit::Grid>());
    EXPECT_FALSE(page.IsEmpty());

    // With real page numbers on, the time channel shows the number given to the constructor, 4,
    // whatever time is set.
    Settings::UseRealPageNumbers = true;
    page.SetTime("Dawn");
    EXPECT_EQ(page.TimeChannel().Text(), "4");
    Settings::UseRealPageNumbers = false;
    page.SetTime("Dawn");
    EXPECT_EQ(page.TimeChannel().Text(), "Dawn");
    Settings::ResetToDefaults();
}

} // namespace

namespace {

TEST(MorvanelBookPageTest, AReplacementStandsWhereTheScrollViewerWasBelowTheMoreSlotAndTheMarker) {
    toolkit::headless::HeadlessApp app;
    Settings::ResetToDefaults();
    Controls::MorvanelBookPage page("Story", 4);
    auto& children = page.LayoutRoot().Children();
    const int place = children.IndexOf(page.PageScrollViewer());
    // IndexOf gives -1 for an element that is not there, so a missing scroll viewer must stop the
    // test before its index is compared.
    ASSERT_GE(place, 0);
    auto scroller = std::make_shared<toolkit::Grid>();
    page.PageScrollViewerReplace(scroller);
    EXPECT_EQ(children.IndexOf(*scroller), place);
    EXPECT_EQ(children.IndexOf(page.PageScrollViewer()), -1);
    EXPECT_LT(children.IndexOf(*scroller), children.IndexOf(page.CtrlMore()));
    EXPECT_LT(children.IndexOf(page.CtrlMore()), children.IndexOf(page.CtrlFlipButton()));
}

TEST(MorvanelBookPageTest, TheContentAreaIsCentredBelowItsMargin) {
    toolkit::headless::HeadlessApp app;
    Settings::ResetToDefaults();
    Settings::BookPageWidth = 381;
    Settings::BookPageHeight = 538;
    Settings::BookPageInnerContentWidth = 350;
    Settings::BookPageInnerContentHeight = 470;
    Settings::BookPageInnerContentOffsetLeft = 20;
    auto page = std::make_shared<Controls::MorvanelBookPage>("BackPage", 5);
    page->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    page->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    app.Show(page);
    const auto r = toolkit::headless::HeadlessApp::SurfaceBounds(page->PageScrollViewer());
    // The left offset is taken off first and the rest is halved: 381 - 20 - 350 leaves 11, so X is
    // 20 + 5.5 = 25.5. Vertically there is no offset: (538 - 470) / 2 = 34.
    EXPECT_EQ(r.X, 20 + (381 - 20 - 350) / 2.0);
    EXPECT_EQ(r.Y, (538 - 470) / 2.0) << "as the story scroller on the story page";
    Settings::ResetToDefaults();
}

TEST(MorvanelBookPageTest, TheSideLookPlacesPictureMoreSlotAndMarker) {
    toolkit::headless::HeadlessApp app;
    Settings::ResetToDefaults();
    Controls::MorvanelBookPage page("BackPage", 5);
    // Runs right and then left on the same page, so the second pass also shows that nothing of the
    // first look stays behind.
    for (const bool right : {true, false}) {
        page.SetIsEvenPage(right);
        EXPECT_EQ(page.CtrlFlipButton().FlipBtn().Text(), right ? ">" : "<");
        EXPECT_EQ(page.CtrlFlipButton().HorizontalAlignment(),
                  right ? toolkit::HorizontalAlignment::Right : toolkit::HorizontalAlignment::Left);
        EXPECT_EQ(page.CtrlMore().Margin(),
                  right ? toolkit::Thickness(0, 0, 30, 20) : toolkit::Thickness(20, 0, 0, 20));
        EXPECT_EQ(page.CtrlFlipButton().Margin(),
                  right ? toolkit::Thickness(0, 0, 20, 15) : toolkit::Thickness(10, 0, 0, 15));
    }
}

} // namespace
