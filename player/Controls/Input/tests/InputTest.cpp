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
        panel->SetName("HostStackPanel");
        panel->SetWidth(340);
        app.Show(panel);
        input->InputEntered += [this](DocSystem::CommandLine&, const DocSystem::InputEventArgs& e) {
            entered.push_back(e.TextEntered);
        };
        Place(false);
    }
    ~InputTest() override { ResetPlayerState(); }

    // As the document does it for every input request.
    void Place(bool singleKey) {
        input->RemoveInputFromStackPanel();
        singleKey ? input->SetModeKeyPress() : input->SetModeNormal();
        input->AddInputToStackPanel(*panel);
        input->SetEnableInput(true);
        input->SetFocus();
        app.RunPending();
    }
    void Line(const std::string& text) {
        app.TypeText(text);
        app.Key(Enter);
    }
    std::string Box() const { return input->TBInput()->Text(); }

    toolkit::headless::HeadlessApp app{{800, 600}};
    std::shared_ptr<toolkit::StackPanel> panel = std::make_shared<toolkit::StackPanel>();
    std::shared_ptr<Input> input = std::make_shared<Input>();
    std::vector<std::string> entered;
};

TEST_F(InputTest, EnterRaisesTheTypedLineAndKeepsItInTheBox) {
    EXPECT_EQ(app.TextOf("_tbLeadText"), ">");
    EXPECT_EQ(app.GetHost().FocusedElement(), input->TBInput().get());
    Line("look");
    EXPECT_EQ(entered, std::vector<std::string>{"look"});
    EXPECT_EQ(Box(), "look");
    EXPECT_EQ(input->TBInput()->Width(), 320);
}

TEST_F(InputTest, UpAndDownWalkTheHistory) {
    app.Key(Up);
    EXPECT_EQ(Box(), "");
    app.Key(Down);
    EXPECT_EQ(Box(), "");
    Line("a");
    Line("b");
    app.TypeText("half");
    std::vector<std::string> seen;
    for (int key : {Up, Up, Up, Down, Down, Down}) {
        app.Key(key);
        seen.push_back(Box());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "a", "a", "b", "", ""}));
    app.Key(Up);
    EXPECT_EQ(Box(), "b");
}

TEST_F(InputTest, TwentyLinesAreKept) {
    for (int i = 1; i <= 21; ++i)
        Line("line" + std::to_string(i));
    ASSERT_EQ(input->History().size(), 20u);
    EXPECT_EQ(input->History().front(), "line2");
    for (int i = 0; i < 25; ++i)
        app.Key(Up);
    EXPECT_EQ(Box(), "line2");
}

TEST_F(InputTest, EmptyLineIsEnteredAndRecorded) {
    app.Key(Enter);
    EXPECT_EQ(entered, std::vector<std::string>{""});
    EXPECT_EQ(input->History(), std::vector<std::string>{""});
}

TEST_F(InputTest, SingleKeyAnswers) {
    Place(true);
    EXPECT_EQ(app.TextOf("_tbLeadText"), "");
    struct Case {
        int key;
        const char* answer;
    };
    for (const Case c : {Case{'Q', "Q"}, Case{'5', " "}, Case{32, " "}, Case{Enter, " "}, Case{F11, " "}}) {
        entered.clear();
        app.Key(c.key);
        EXPECT_EQ(entered, std::vector<std::string>{c.answer}) << c.key;
    }
    entered.clear();
    app.Key(Up);
    EXPECT_TRUE(entered.empty());
}

TEST_F(InputTest, DisabledInputSwallowsEveryKey) {
    Line("a");
    entered.clear();
    input->SetEnableInput(false);
    for (int key : {int{'X'}, Enter, Up, Down, F11})
        EXPECT_TRUE(app.Key(key)) << key;
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(Box(), "a");
}

TEST_F(InputTest, NoSubscriberRecordsNothing) {
    auto lone = std::make_shared<Input>();
    input->RemoveInputFromStackPanel();
    lone->SetModeNormal();
    lone->AddInputToStackPanel(*panel);
    lone->SetFocus();
    app.RunPending();
    app.TypeText("x");
    EXPECT_TRUE(app.Key(Enter));
    EXPECT_TRUE(lone->History().empty());
}

TEST_F(InputTest, FocusComesBackWithinAQuarterSecond) {
    auto other = std::make_shared<toolkit::TextBox>();
    panel->Children().Add(other);
    app.RunPending();
    input->TBInput()->SetVisibility(toolkit::Visibility::Visible);
    Current::Game::IsInputFocusActive = false;
    other->Focus();
    app.Advance(300);
    EXPECT_EQ(app.GetHost().FocusedElement(), other.get());
    Current::Game::IsInputFocusActive = true;
    input->SetFocus();
    other->Focus();
    app.Advance(260);
    EXPECT_EQ(app.GetHost().FocusedElement(), input->TBInput().get());
}

TEST_F(InputTest, FocusComesBackAfterItsPageWasOutOfTheTreeForAMoment) {
    // A page turn takes the story page out of the tree and puts it back; the focus the box held
    // leaves with it, without a LostFocus.
    auto page = std::make_shared<toolkit::Grid>();
    app.Show(page);
    page->Children().Add(panel);
    Place(false);
    app.Advance(300);
    ASSERT_EQ(app.GetHost().FocusedElement(), input->TBInput().get());
    page->Children().Remove(*panel);
    app.Advance(100);
    EXPECT_EQ(app.GetHost().FocusedElement(), nullptr);
    page->Children().Add(panel);
    app.Advance(260);
    EXPECT_EQ(app.GetHost().FocusedElement(), input->TBInput().get());
}

TEST_F(InputTest, ClicksInTheLineDoNotReachThePageBelow) {
    int pageReleases = 0;
    panel->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFFFFFFF)));
    panel->MouseLeftButtonUp += [&](toolkit::MouseButtonEventArgs& args) {
        if (!args.Handled) ++pageReleases;
    };
    input->TBInput()->SetHeight(20); // the fixture's fonts have no size
    app.RunPending();
    const auto box = app.BoundsOf("_tbInput");
    app.Click({box.X + 5, box.Y + box.Height / 2});
    app.Click({box.X + 5, box.Y + box.Height / 2});
    EXPECT_EQ(pageReleases, 0);
    app.Click({box.X + 5, box.Y + box.Height + 20});
    EXPECT_EQ(pageReleases, 1);
}

TEST_F(InputTest, DetachedLineDoesNotPullTheFocus) {
    auto other = std::make_shared<toolkit::TextBox>();
    panel->Children().Add(other);
    app.RunPending();
    input->RemoveInputFromStackPanel();
    app.Advance(300);
    other->Focus();
    app.Advance(300);
    EXPECT_EQ(app.GetHost().FocusedElement(), other.get());
    EXPECT_FALSE(panel->Children().Contains(*input));
}

} // namespace
} // namespace Morvanel::UI::Controls
