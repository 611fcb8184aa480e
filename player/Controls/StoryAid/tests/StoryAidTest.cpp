#include "Controls/StoryAid/StoryAid.h"

#include "StoryAidFixture.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace Morvanel::UI::Controls {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const DocSystem::LumoXmlElementTopicList Ida{
    DocSystem::LumoXml::OpCode::TopicList,
    "Ida Vell",
    {{"ask ida about prism", "Where is the prism?"}, {"ask ida about tower", "Tell me about the tower."}}};
const DocSystem::LumoXmlElementTopicList Ended{DocSystem::LumoXml::OpCode::TopicList, "", {}};

constexpr const char* SomeHints =
    "<hints title=\"Chapter 1: The Dark Lamp\"><topic title=\"What happened to the light?\">"
    "<hint>Read the logbook.</hint></topic></hints>";

class StoryAidTest : public StoryAidFixture {
protected:
    StoryAidTest() {
        aid->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        aid->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        aid->InputFocus = [this] { ++focusCalls; };
        aid->TopicChosen += [this](StoryAid&, const Topic::TopicEventArgs& args) {
            chosen.push_back(args.Topic.ID);
            shownWhenChosen = Shown();
        };
        app.Show(aid);
    }

    // Which of the three children are visible, in the order page art, topics, hints.
    std::vector<bool> Shown() const {
        return {aid->PageArt().IsVisible(), aid->TopicControl().IsVisible(), aid->HintControl().IsVisible()};
    }
    static std::vector<bool> Only(int index) {
        std::vector<bool> shown(3, false);
        if (index >= 0) shown[index] = true;
        return shown;
    }

    std::shared_ptr<StoryAid> aid = std::make_shared<StoryAid>();
    int focusCalls = 0;
    std::vector<std::string> chosen;
    std::vector<bool> shownWhenChosen;
};

TEST_F(StoryAidTest, ThePageArtShowsFirstAcrossTheInnerContentWidth) {
    EXPECT_EQ(Shown(), Only(0));
    EXPECT_EQ(aid->ActualWidth(), 315);
    aid->SetPageArtID("Theme_Harbour");
    EXPECT_EQ(aid->PageArtID(), "Theme_Harbour");
    EXPECT_EQ(aid->PageArt().LayoutRoot()->Children().Count(), 1u);
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(StoryAidTest, TopicsReplaceThePageArtAndAnEmptyListBringsItBack) {
    aid->ShowTopics(Ida);
    EXPECT_EQ(Shown(), Only(1));
    EXPECT_EQ(aid->TopicControl().Buttons().size(), 2u);

    aid->ShowTopics(Ended);
    EXPECT_EQ(Shown(), Only(0));
    EXPECT_EQ(aid->TopicControl().Buttons().size(), 2u) << "an empty list clears nothing";

    aid->ShowTopics(Ida);
    aid->HideTopics();
    EXPECT_EQ(Shown(), Only(0));
}

TEST_F(StoryAidTest, AfterATopicIsChosenThePageStaysEmptyUntilTheNextChange) {
    aid->ShowTopics(Ida);
    app.RunPending();
    ClickOn(aid->TopicControl().Buttons()[0]->ButtonText());
    EXPECT_THAT(chosen, ElementsAre("ask ida about prism"));
    EXPECT_EQ(shownWhenChosen, Only(-1)) << "re-raised after the list was collapsed";
    app.Advance(2000);
    EXPECT_EQ(Shown(), Only(-1));
    aid->SetPageArtID("Theme_Storm");
    EXPECT_EQ(Shown(), Only(-1)) << "a new picture does not show the page art";

    aid->ShowTopics(Ida);
    EXPECT_EQ(Shown(), Only(1));
    ClickOn(aid->TopicControl().Buttons()[1]->ButtonText());
    aid->HideHints();
    EXPECT_EQ(Shown(), Only(0));
}

TEST_F(StoryAidTest, HintsHideTheTopicsAndClosingThemShowsThePageArtNotTheList) {
    aid->ShowTopics(Ida);
    Current::Game::IsInputFocusActive = false;
    aid->ShowHints();
    EXPECT_EQ(Shown(), Only(2));
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
    EXPECT_EQ(focusCalls, 1);

    aid->AddHints(SomeHints);
    app.RunPending();
    EXPECT_EQ(aid->HintControl().Groups().size(), 1u);
    Current::Game::IsInputFocusActive = false;
    ClickOn(aid->HintControl().CloseButton().ButtonText());
    EXPECT_EQ(Shown(), Only(0));
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
    EXPECT_EQ(focusCalls, 2);

    aid->ShowHints();
    aid->ShowTopics(Ida);
    EXPECT_EQ(Shown(), Only(1)) << "a list arriving while the hints show replaces them";
}

TEST_F(StoryAidTest, AFaultyHintTextGoesBackToTheCaller) {
    aid->AddHints(SomeHints);
    EXPECT_THROW(aid->AddHints("<hints><topic title=\"x\"/></hints>"), std::runtime_error);
    EXPECT_TRUE(aid->HintControl().Groups().empty());
}

TEST_F(StoryAidTest, ARevealedHintGivesTheCommandLineTheFocus) {
    aid->AddHints(SomeHints);
    aid->ShowHints();
    app.RunPending();
    auto& group = *aid->HintControl().Groups()[0];
    ClickOn(group.TitleText());
    app.Advance(500);
    ClickOn(group.Hints()[0]->Copy(0));
    app.Advance(600);
    EXPECT_EQ(focusCalls, 2);
}

} // namespace
} // namespace Morvanel::UI::Controls
