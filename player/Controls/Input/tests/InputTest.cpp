/*
 * Exercises the command line inside a headless app: simulated keys, clicks and an advancing clock
 * go in, and box text, history, focus and raised answers are checked. The fixture places one line
 * in a panel and gathers its answers in entered_, which some tests clear so that earlier answers
 * don't blur a check. Keys sent through the app pass the checks in OnKeyDown, while direct TypeKey
 * calls go straight to TakeKey. The focus cases move the clock past the 250 ms check, since that
 * timer is what brings a lost focus back.
 */
#include "Controls/Input/Input.h"

#include "Current/Font.h"
#include "Current/Game.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Morvanel::UI::Controls {
namespace {

using toolkit::Keys::Enter, toolkit::Keys::Up, toolkit::Keys::Down, toolkit::Keys::F11;

// A command line placed in a story panel, with every entered line recorded.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        ResetPlayerState();
        panel_->SetName("HostStackPanel");
        panel_->SetWidth(340);
        app_.Show(panel_);
        // Subscribed before any key is sent, because without a subscriber Enter neither reports
        // nor records a line.
        input_->InputEntered += [this](DocSystem::CommandLine&, const DocSystem::InputEventArgs& e) {
            entered_.push_back(e.TextEntered);
        };
        Place(false);
    }
    ~InputTest() override { ResetPlayerState(); }

    // As the document does it for every input request.
    void Place(bool singleKey) {
        // Does nothing on the first call, when no page is set yet; later the line stands aside
        // here and AddInputToStackPanel shows it again.
        input_->RemoveInputFromStackPanel();
        // Setting the mode also empties the box, so each placing starts without the text of the
        // previous request.
        singleKey ? input_->SetModeKeyPress() : input_->SetModeNormal();
        input_->AddInputToStackPanel(*panel_);
        input_->SetEnableInput(true);
        input_->SetFocus();
        app_.RunPending();
    }
    void Line(const std::string& text) {
        app_.TypeText(text);
        app_.Key(Enter);
    }
    std::string Box() const { return input_->TBInput()->Text(); }

    // Declared first, so it is built before the elements below and destroyed after them.
    toolkit::headless::HeadlessApp app_{{800, 600}};
    std::shared_ptr<toolkit::StackPanel> panel_ = std::make_shared<toolkit::StackPanel>();
    std::shared_ptr<Input> input_ = std::make_shared<Input>();
    std::vector<std::string> entered_;
};

TEST_F(InputTest, EnterRaisesTheTypedLineAndKeepsItInTheBox) {
    EXPECT_EQ(app_.TextOf("_tbLeadText"), ">");
    EXPECT_EQ(app_.GetHost().FocusedElement(), input_->TBInput().get());
    Line("look");
    EXPECT_EQ(entered_, std::vector<std::string>{"look"});
    EXPECT_EQ(Box(), "look");
    // The panel's width of 340 less the 20 that AddInputToStackPanel leaves free.
    EXPECT_EQ(input_->TBInput()->Width(), 320);
}

TEST_F(InputTest, UpAndDownWalkTheHistory) {
    // With no history Up leaves the position at 1; the Down after it steps to 2, shows an empty
    // line and clamps the position back to 0.
    app_.Key(Up);
    EXPECT_EQ(Box(), "");
    app_.Key(Down);
    EXPECT_EQ(Box(), "");
    Line("a");
    Line("b");
    // Not entered, so not recorded: the first Up replaces it and no Down brings it back.
    app_.TypeText("half");
    std::vector<std::string> seen;
    // Two entered lines put the position at 2. The Ups lead to 1, 0 and 0 again; the Downs to 1, 2
    // and 3, the last clamped back to 2.
    for (int key : {Up, Up, Up, Down, Down, Down}) {
        app_.Key(key);
        seen.push_back(Box());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "a", "a", "b", "", ""}));
    // Shows the clamp: from 2 this Up reaches "b" at 1, while an unclamped 3 would lead to the
    // empty place at 2.
    app_.Key(Up);
    EXPECT_EQ(Box(), "b");
}

TEST_F(InputTest, TwentyLinesAreKept) {
    // Entering the 21st line finds 20 stored and drops the oldest, "line1".
    for (int i = 1; i <= 21; ++i)
        Line("line" + std::to_string(i));
    ASSERT_EQ(input_->History().size(), 20u);
    EXPECT_EQ(input_->History().front(), "line2");
    // More presses than lines, so the position has to stop at the oldest entry instead of wrapping
    // below zero.
    for (int i = 0; i < 25; ++i)
        app_.Key(Up);
    EXPECT_EQ(Box(), "line2");
}

TEST_F(InputTest, EmptyLineIsEnteredAndRecorded) {
    app_.Key(Enter);
    EXPECT_EQ(entered_, std::vector<std::string>{""});
    EXPECT_EQ(input_->History(), std::vector<std::string>{""});
}

TEST_F(InputTest, SingleKeyAnswers) {
    Place(true);
    EXPECT_EQ(app_.TextOf("_tbLeadText"), "");
    struct Case {
        int key;
        const char* answer;
    };
    // Only letters answer as themselves. F11 also toggles full screen, yet still counts as an
    // answer.
    for (const Case c : {Case{'Q', "Q"}, Case{'5', " "}, Case{32, " "}, Case{Enter, " "}, Case{F11, " "}}) {
        entered_.clear();
        app_.Key(c.key);
        EXPECT_EQ(entered_, std::vector<std::string>{c.answer}) << c.key;
    }
    entered_.clear();
    // History keys are handled before the single-key answer, and a lone modifier is left
    // unhandled, so neither raises anything.
    app_.Key(Up);
    for (const int modifier : {toolkit::Keys::Shift, toolkit::Keys::Control, toolkit::Keys::Alt})
        app_.Key(modifier);
    EXPECT_TRUE(entered_.empty());
}

TEST_F(InputTest, DisabledInputSwallowsEveryKey) {
    Line("a");
    entered_.clear();
    input_->SetEnableInput(false);
    // Key returns true when the line marked the key as handled. Down matters most for the box
    // check below: it would empty the box, whereas Up would merely recall the same "a".
    for (int key : {int{'X'}, Enter, Up, Down, F11})
        EXPECT_TRUE(app_.Key(key)) << key;
    EXPECT_TRUE(entered_.empty());
    EXPECT_EQ(Box(), "a");
}

TEST_F(InputTest, KeysTypedAheadAreTakenAsPressed) {
    using toolkit::Keys::Backspace;
    struct Case {
        DocSystem::TypedKey key;
        const char* box;
    };
    // Key code 0 carries text alone, here one character of two bytes, and the Backspace after it
    // must remove both bytes.
    for (const Case& c : {Case{{'A', "a"}, "a"}, Case{{0, "\xC3\xA9"}, "a\xC3\xA9"},
                          Case{{Backspace, ""}, "a"}, Case{{'B', "b"}, "ab"}, Case{{Backspace, ""}, "a"}}) {
        input_->TypeKey(c.key);
        EXPECT_EQ(Box(), c.box) << c.key.Text;
    }
    EXPECT_TRUE(entered_.empty());
    input_->TypeKey({Enter, ""});
    EXPECT_EQ(entered_, std::vector<std::string>{"a"});
    Place(true);
    // The answer comes from the key code, hence "Q" and not the text "q"; being handled, the key
    // isn't typed into the box either.
    input_->TypeKey({'Q', "q"});
    EXPECT_EQ(entered_, (std::vector<std::string>{"a", "Q"}));
    EXPECT_EQ(Box(), "");
}

TEST_F(InputTest, WhileItCannotTakeKeysTheLineLetsThemPass) {
    Line("a");
    entered_.clear();
    // Unlike a disabled line, which swallows keys, a refusing one leaves them unhandled so that
    // the document can keep them.
    input_->TakesKeys = [] { return false; };
    for (int key : {Enter, Up, Down})
        EXPECT_FALSE(app_.Key(key)) << key;
    EXPECT_TRUE(entered_.empty());
    EXPECT_EQ(Box(), "a");
    input_->TakesKeys = [] { return true; };
    EXPECT_TRUE(app_.Key(Enter));
    EXPECT_EQ(entered_, std::vector<std::string>{"a"});
}

TEST_F(InputTest, NoSubscriberRecordsNothing) {
    auto lone = std::make_shared<Input>();
    // Clears the first line's page, so its focus checks stop competing with the second line in the
    // same panel.
    input_->RemoveInputFromStackPanel();
    lone->SetModeNormal();
    lone->AddInputToStackPanel(*panel_);
    lone->SetFocus();
    app_.RunPending();
    app_.TypeText("x");
    // Enter is still handled, but TakeKey returns before AddHistory when nobody listens.
    EXPECT_TRUE(app_.Key(Enter));
    EXPECT_TRUE(lone->History().empty());
}

TEST_F(InputTest, FocusComesBackWithinAQuarterSecond) {
    auto other = std::make_shared<toolkit::TextBox>();
    panel_->Children().Add(other);
    app_.RunPending();
    input_->TBInput()->SetVisibility(toolkit::Visibility::Visible);
    // With the flag off the checks keep repeating without taking the focus, so the other box still
    // has it after 300 ms.
    Current::Game::IsInputFocusActive = false;
    other->Focus();
    app_.Advance(300);
    EXPECT_EQ(app_.GetHost().FocusedElement(), other.get());
    Current::Game::IsInputFocusActive = true;
    input_->SetFocus();
    other->Focus();
    // A check is due at most 250 ms after the focus is lost, so 260 ms is sure to include one.
    app_.Advance(260);
    EXPECT_EQ(app_.GetHost().FocusedElement(), input_->TBInput().get());
}

TEST_F(InputTest, FocusComesBackAfterItsPageWasOutOfTheTreeForAMoment) {
    // A page turn takes the story page out of the tree and puts it back; the focus the box held
    // leaves with it, without a LostFocus.
    auto page = std::make_shared<toolkit::Grid>();
    app_.Show(page);
    page->Children().Add(panel_);
    Place(false);
    // Lets the check from placing find the focus in order and end, so the recovery below has to be
    // started by Unloaded.
    app_.Advance(300);
    ASSERT_EQ(app_.GetHost().FocusedElement(), input_->TBInput().get());
    page->Children().Remove(*panel_);
    app_.Advance(100);
    EXPECT_EQ(app_.GetHost().FocusedElement(), nullptr);
    page->Children().Add(panel_);
    // The check started at removal is due at 250 ms, that is 150 ms after the panel's return at
    // 100 ms.
    app_.Advance(260);
    EXPECT_EQ(app_.GetHost().FocusedElement(), input_->TBInput().get());
}

TEST_F(InputTest, ClicksInTheLineDoNotReachThePageBelow) {
    int pageReleases = 0;
    panel_->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFFFFFFF)));
    panel_->MouseLeftButtonUp += [&](toolkit::MouseButtonEventArgs& args) {
        if (!args.Handled) ++pageReleases;
    };
    input_->TBInput()->SetHeight(20); // the fixture's fonts have no size
    app_.RunPending();
    const auto box = app_.BoundsOf("_tbInput");
    app_.Click({box.X + 5, box.Y + box.Height / 2});
    app_.Click({box.X + 5, box.Y + box.Height / 2});
    EXPECT_EQ(pageReleases, 0);
    // A click 20 below the box does count, which proves the zero above came from the box handling
    // its releases.
    app_.Click({box.X + 5, box.Y + box.Height + 20});
    EXPECT_EQ(pageReleases, 1);
}

TEST_F(InputTest, DetachedLineDoesNotPullTheFocus) {
    auto other = std::make_shared<toolkit::TextBox>();
    panel_->Children().Add(other);
    app_.RunPending();
    input_->RemoveInputFromStackPanel();
    // Lets a check still running from placing expire; with no page set it returns without starting
    // another.
    app_.Advance(300);
    other->Focus();
    app_.Advance(300);
    EXPECT_EQ(app_.GetHost().FocusedElement(), other.get());
    EXPECT_TRUE(input_->IsStandingAside());
}

TEST_F(InputTest, TakenOffItsPanelTheLineStandsAsideAndIsShownAgainInPlace) {
    input_->TBInput()->SetHeight(20); // the fixture's fonts have no size
    app_.Advance(300);
    const toolkit::NodeId box = input_->TBInput()->Id();
    const auto& nodes = app_.Backend();
    ASSERT_EQ(nodes.FocusedNode(), box);
    int left = 0;
    // Counts how often the box leaves the tree, to tell showing in place from moving.
    const auto token = input_->TBInput()->Unloaded += [&] { ++left; };

    input_->RemoveInputFromStackPanel();
    app_.Advance(300);
    // In the panel with its node and the focus, but without height, not drawn, and deaf to keys.
    EXPECT_EQ(input_->Parent(), panel_.get());
    EXPECT_EQ(input_->ActualHeight(), 0);
    EXPECT_EQ(nodes.FindNode(input_->Id())->Opacity, 0);
    EXPECT_EQ(nodes.FocusedNode(), box);
    // No TakesKeys is set here, so standing aside alone decides that the key passes by.
    EXPECT_FALSE(app_.Key(Enter));
    EXPECT_TRUE(entered_.empty());

    // Shown where it stands; or, with text added after it meanwhile, moved last.
    for (const bool textAfter : {false, true}) {
        if (textAfter) {
            input_->RemoveInputFromStackPanel();
            // No longer the last child, the line must be removed and added again by the next
            // placing.
            panel_->Children().Add(std::make_shared<toolkit::Grid>());
        }
        Place(false);
        const auto& children = panel_->Children();
        EXPECT_EQ(children[children.Count() - 1].get(), input_.get()) << textAfter;
        EXPECT_EQ(input_->ActualHeight(), 20) << textAfter;
        EXPECT_EQ(nodes.FindNode(input_->Id())->Opacity, 1) << textAfter;
        EXPECT_EQ(app_.GetHost().FocusedElement(), input_->TBInput().get()) << textAfter;
        Line("look");
        EXPECT_EQ(entered_.back(), "look") << textAfter;
    }
    // The handler refers to the local counter, while the box outlives this test body and may
    // unload during teardown.
    input_->TBInput()->Unloaded.Unsubscribe(token);
    EXPECT_EQ(left, 1); // only the move
}

} // namespace
} // namespace Morvanel::UI::Controls
