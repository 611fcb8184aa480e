/*
 * Checks which of the three children the story-aid page shows after each request, and when it asks
 * for the command line's focus. The fixture puts a real StoryAid on the headless host, counts
 * focus requests and records chosen topics. Visibility is compared as a three-element vector,
 * Shown() against Only(index). Clicks go through the host, so they pass through the same handlers
 * as a reader's.
 */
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
// Has no topics, which ShowTopics takes as the end of the conversation.
const DocSystem::LumoXmlElementTopicList Ended{DocSystem::LumoXml::OpCode::TopicList, "", {}};

// One topic with one hint, so AddHints builds exactly one group.
constexpr const char* SomeHints =
    "<hints title=\"Chapter 1: The Dark Lamp\"><topic title=\"What happened to the light?\">"
    "<hint>Read the logbook.</hint></topic></hints>";

class StoryAidTest : public StoryAidFixture {
protected:
    StoryAidTest() {
        aid_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        aid_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        aid_->InputFocus = [this] { ++focusCalls_; };
        aid_->TopicChosen += [this](StoryAid&, const Topic::TopicEventArgs& args) {
            chosen_.push_back(args.Topic.ID);
            // Taken inside the handler, because a look after the click could not tell whether the
            // list was collapsed before or after the event was raised.
            shownWhenChosen_ = Shown();
        };
        app_.Show(aid_);
    }

    // Which of the three children are visible, in the order page art, topics, hints.
    std::vector<bool> Shown() const {
        return {aid_->PageArt().IsVisible(), aid_->TopicControl().IsVisible(),
                aid_->HintControl().IsVisible()};
    }
    // The expected value for Shown(): Only(1) is {false, true, false}, and a negative index such
    // as Only(-1) means that nothing shows. The index must stay below 3.
    static std::vector<bool> Only(int index) {
        std::vector<bool> shown(3, false);
        if (index >= 0) shown[index] = true;
        return shown;
    }

    std::shared_ptr<StoryAid> aid_ = std::make_shared<StoryAid>();
    int focusCalls_ = 0;
    std::vector<std::string> chosen_;
    std::vector<bool> shownWhenChosen_;
};

TEST_F(StoryAidTest, ThePageArtShowsFirstAcrossTheInnerContentWidth) {
    EXPECT_EQ(Shown(), Only(0));
    // The width the fixture puts into Settings before the page is constructed.
    EXPECT_EQ(aid_->ActualWidth(), 315);
    aid_->SetPageArtID("Theme_Harbour");
    EXPECT_EQ(aid_->PageArtID(), "Theme_Harbour");
    EXPECT_EQ(aid_->PageArt().LayoutRoot()->Children().Count(), 1u);
    EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(StoryAidTest, TopicsReplaceThePageArtAndAnEmptyListBringsItBack) {
    aid_->ShowTopics(Ida);
    EXPECT_EQ(Shown(), Only(1));
    EXPECT_EQ(aid_->TopicControl().Buttons().size(), 2u);

    aid_->ShowTopics(Ended);
    EXPECT_EQ(Shown(), Only(0));
    EXPECT_EQ(aid_->TopicControl().Buttons().size(), 2u) << "an empty list clears nothing";

    aid_->ShowTopics(Ida);
    aid_->HideTopics();
    EXPECT_EQ(Shown(), Only(0));
}

TEST_F(StoryAidTest, AfterATopicIsChosenThePageStaysEmptyUntilTheNextChange) {
    aid_->ShowTopics(Ida);
    // The caption needs its layout before a click can be aimed at it.
    app_.RunPending();
    ClickOn(aid_->TopicControl().Buttons()[0]->ButtonText());
    EXPECT_THAT(chosen_, ElementsAre("ask ida about prism"));
    EXPECT_EQ(shownWhenChosen_, Only(-1)) << "re-raised after the list was collapsed";
    // Shows that no timer brings the page art back within this time.
    app_.Advance(2000);
    EXPECT_EQ(Shown(), Only(-1));
    aid_->SetPageArtID("Theme_Storm");
    EXPECT_EQ(Shown(), Only(-1)) << "a new picture does not show the page art";

    aid_->ShowTopics(Ida);
    EXPECT_EQ(Shown(), Only(1));
    ClickOn(aid_->TopicControl().Buttons()[1]->ButtonText());
    // Works although the hints were never open: HideHints shows the page art whatever was visible
    // before.
    aid_->HideHints();
    EXPECT_EQ(Shown(), Only(0));
}

TEST_F(StoryAidTest, HintsHideTheTopicsAndClosingThemShowsThePageArtNotTheList) {
    aid_->ShowTopics(Ida);
    // Lowered by hand, as a hovered topic would do, so that the check below proves ShowHints
    // raised it.
    Current::Game::IsInputFocusActive = false;
    aid_->ShowHints();
    EXPECT_EQ(Shown(), Only(2));
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
    EXPECT_EQ(focusCalls_, 1);

    aid_->AddHints(SomeHints);
    app_.RunPending();
    EXPECT_EQ(aid_->HintControl().Groups().size(), 1u);
    Current::Game::IsInputFocusActive = false;
    // Reaches HideHints through the page's CloseClick handler, which adds the second focus
    // request.
    ClickOn(aid_->HintControl().CloseButton().ButtonText());
    EXPECT_EQ(Shown(), Only(0));
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
    EXPECT_EQ(focusCalls_, 2);

    aid_->ShowHints();
    aid_->ShowTopics(Ida);
    EXPECT_EQ(Shown(), Only(1)) << "a list arriving while the hints show replaces them";
}

TEST_F(StoryAidTest, AFaultyHintTextGoesBackToTheCaller) {
    aid_->AddHints(SomeHints);
    // The exception passes through StoryAid uncaught. The group from the valid text above is gone
    // afterwards, so a failed rebuild does not keep the old hints.
    EXPECT_THROW(aid_->AddHints("<hints><topic title=\"x\"/></hints>"), std::runtime_error);
    EXPECT_TRUE(aid_->HintControl().Groups().empty());
}

TEST_F(StoryAidTest, ARevealedHintGivesTheCommandLineTheFocus) {
    aid_->AddHints(SomeHints);
    aid_->ShowHints();
    app_.RunPending();
    auto& group = *aid_->HintControl().Groups()[0];
    ClickOn(group.TitleText());
    app_.Advance(500);
    ClickOn(group.Hints()[0]->Copy(0));
    app_.Advance(600);
    // ShowHints accounts for one request; the two clicks together add exactly one more, forwarded
    // by the hints page through its InputFocus.
    EXPECT_EQ(focusCalls_, 2);
}

} // namespace
} // namespace Morvanel::UI::Controls
