#include "PagesFixture.h"

#include "toolkit/core/TextBlock.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every text shown under an element, in tree order, one line per text block.
void CollectText(const toolkit::Element& e, std::string& out) {
    if (!e.IsVisible()) return;
    if (const auto* text = dynamic_cast<const toolkit::TextBlock*>(&e)) out += text->Text() + "\n";
    for (std::size_t i = 0; i < e.VisualChildCount(); ++i)
        if (const toolkit::Element* child = e.VisualChild(i)) CollectText(*child, out);
}

class StoryTest : public PagesFixture {
protected:
    std::string StoryText() {
        std::string out;
        if (auto* panel = Story().Document().Feeder().HostStackPanel()) CollectText(*panel, out);
        return out;
    }
    bool CommandLinePlaced() {
        auto* panel = Story().Document().Feeder().HostStackPanel();
        return panel && panel->Children().Contains(Story().InputControl());
    }
};

TEST_F(StoryTest, OpeningReachesItsPlacesAndEndsAtTheCommandLine) {
    Start();
    ASSERT_TRUE(ReachLine());
    EXPECT_EQ(Current::Game::StoryTitle, "Vellamore");
    EXPECT_FALSE(Current::Game::Location.empty());
    EXPECT_TRUE(Current::Game::IsStoryReady());
    EXPECT_THAT(Story().Book().CreditsText, HasSubstr("\xC2\xA9"));
    EXPECT_THAT(Story().Book().HeaderText, HasSubstr(Current::Game::Location));
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("The island of <WordDef"));
    EXPECT_TRUE(CommandLinePlaced());
    EXPECT_EQ(app.GetHost().FocusedElement(), Story().InputControl().TBInput().get());
    EXPECT_TRUE(Logged("[VEA] Settings.Init OK — BookWidth=825"));
    EXPECT_TRUE(Logged("[VEA] SpotArt.Init OK"));
    EXPECT_FALSE(Logged("[VEA] Engine.RunAsync failed"));
}

TEST_F(StoryTest, ThreeTurnsShowEchoReplyPromptAndTheCommandLineAgain) {
    Start();
    ASSERT_TRUE(ReachLine());
    for (const std::string command : {"look", "north", "ask ansel about key"}) {
        const std::string locationBefore = Current::Game::Location;
        Type(command);
        ASSERT_TRUE(ReachLine()) << command;
        const std::string shown = StoryText();
        EXPECT_THAT(shown, HasSubstr(">" + command)) << "echo of " << command;
        EXPECT_THAT(shown, HasSubstr(Current::Game::Location)) << "reply to " << command;
        EXPECT_THAT(Current::Game::GameState().LumoXml(),
                    HasSubstr("<paragraph>&gt;" + command + "</paragraph>"));
        EXPECT_TRUE(CommandLinePlaced()) << command;
        EXPECT_FALSE(Story().WaitControl().IsWanted()) << command;
        EXPECT_EQ(app.GetHost().FocusedElement(), Story().InputControl().TBInput().get());
        if (command == "north") {
            EXPECT_NE(Current::Game::Location, locationBefore);
        }
    }
    EXPECT_EQ(Story().InputControl().History(),
              (std::vector<std::string>{"look", "north", "ask ansel about key"}));
    // The conversation's topics went to the document and the transcript.
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("TopicList"));
    EXPECT_FALSE(Logged("[VEA] Engine.RunAsync failed"));
}

TEST_F(StoryTest, ALineWantedWithoutAPromptStillGetsTheCommandLine) {
    Start();
    ASSERT_TRUE(ReachLine());
    // While a restart is being answered prompts are dropped; the story takes the automatic "yes" as
    // a rhetorical answer and asks again, without a prompt on screen.
    Current::Game::GameMode = UI::GameModes::Restart;
    Type("look");
    ASSERT_TRUE(ReachLine());
    EXPECT_EQ(Current::Game::GameMode, UI::GameModes::Story);
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("&gt;yes</paragraph>"));
    EXPECT_TRUE(CommandLinePlaced());
    EXPECT_FALSE(Story().WaitControl().IsWanted());
    Type("north");
    ASSERT_TRUE(ReachLine());
    EXPECT_THAT(StoryText(), HasSubstr(">north"));
}

TEST_F(StoryTest, TheEngineRunsOnlyOnALaterTurnThanTheCommand) {
    Start();
    ASSERT_TRUE(ReachLine());
    const std::size_t before = Current::Game::GameState().LumoXml().size();
    app.TypeText("look");
    // Enter and its own turn only: the engine has not taken the line yet.
    toolkit::KeyEventArgs enter{13};
    Story().InputControl().TBInput()->KeyDown.Raise(enter);
    EXPECT_EQ(Current::Game::GameState().LumoXml().size(), before);
    EXPECT_EQ(Story().PendingRequest(), VM::EngineRequest::LineWanted);
    Settle();
    EXPECT_GT(Current::Game::GameState().LumoXml().size(), before);
}

TEST_F(StoryTest, SaveTypedWhileNoLineIsWantedGoesToTheNextLineRequest) {
    Start();
    ASSERT_TRUE(ReachLine());
    // An event for a request that is already being answered: "save" is kept, not lost.
    Story().Document().Input("look");
    Story().Document().Input("save");
    Settle();
    ASSERT_TRUE(ReachLine());
    // The story answered the save (refused: no save dialog yet) instead of treating it as lost.
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("&gt;save</paragraph>"));
}

TEST_F(StoryTest, KeyboardHubIsFollowedOnceAfterManyLoads) {
    Start();
    ASSERT_TRUE(ReachLine());
    int presses = 0;
    Keyboard::KeyPress += [&](toolkit::Element&, toolkit::KeyEventArgs&) { ++presses; };
    for (int i = 0; i < 3; ++i)
        page->MasterPage().Loaded.Raise();
    app.Key(34);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Story().Book().FlipsForward, 1);
}

TEST_F(StoryTest, AStoryImageThatFailsToLoadIsLoggedAndRaised) {
    page = std::make_shared<Page>();
    app.Show(page);
    EXPECT_THROW(page->LoadStory({'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'o', 'r', 'y'}, "bad"),
                 std::exception);
    EXPECT_TRUE(Logged("[VEA] Story image failed to load: "));
}

} // namespace
} // namespace Morvanel::UI::Testing
