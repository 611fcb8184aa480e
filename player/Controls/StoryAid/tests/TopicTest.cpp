/*
 * Exercises the topic list on its own, without the page around it. The fixture shows a Topic on
 * the headless host and stores each record that TopicChosen delivers. The tests cover the state
 * before the first list, the placing and captions of the buttons, the choice of speaker and
 * portrait, and the input-focus flag while the pointer moves. Because the control starts
 * collapsed, the tests that measure or click make it visible themselves before Load.
 */
#include "Controls/StoryAid/Topic.h"

#include "StoryAidFixture.h"

#include "Controls/Art/Art.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Controls {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fills in the op code, so that a test names just the character and the topics.
DocSystem::LumoXmlElementTopicList TopicList(std::string character, std::vector<DocSystem::Topic> topics) {
    return {DocSystem::LumoXml::OpCode::TopicList, std::move(character), std::move(topics)};
}

const DocSystem::LumoXmlElementTopicList Ansel =
    TopicList("Ansel Brandt", {{"ask ansel about key", "Tell me about the key."},
                               {"ask ansel about keeper", "Who kept the light?"},
                               {"ask ansel about storm", "Is a storm coming?"}});

class TopicTest : public StoryAidFixture {
protected:
    TopicTest() {
        topic_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        topic_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        topic_->TopicChosen +=
            [this](Topic&, const Topic::TopicEventArgs& args) { chosen_.push_back(args.Topic); };
        app_.Show(topic_);
    }
    // Valid only after a Load, since the holder is empty until then. The cast throws std::bad_cast
    // if the child is not an Art.
    Art& Portrait() const { return dynamic_cast<Art&>(*topic_->ArtHolder().Children()[0]); }

    std::shared_ptr<Topic> topic_ = std::make_shared<Topic>();
    std::vector<DocSystem::Topic> chosen_;
};

TEST_F(TopicTest, BeforeTheFirstListTheControlIsCollapsedWithItsTwoPlaceholders) {
    EXPECT_EQ(topic_->Visibility(), toolkit::Visibility::Collapsed);
    EXPECT_EQ(topic_->TopicList().Children().Count(), 2u);
    // The two children counted above are plain buttons, which Buttons() leaves out.
    EXPECT_TRUE(topic_->Buttons().empty());
}

TEST_F(TopicTest, ThreeTopicsGiveThreeButtonsInOrderBesideThePortrait) {
    topic_->SetVisibility(toolkit::Visibility::Visible);
    // Contains none of the speaker marks, so the captions begin with the first protagonist's name.
    Current::Game::Chapter = "Chapter 1: The Dark Lamp";
    topic_->Load(Ansel);
    app_.RunPending();
    const auto buttons = topic_->Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(topic_->TopicList().Children().Count(), 3u) << "the placeholders are gone";
    EXPECT_EQ(buttons[0]->Text(), "Maren says, Tell me about the key.");
    EXPECT_EQ(buttons[2]->Text(), "Maren says, Is a storm coming?");
    // A negative value marks the first button, which has no predecessor to be measured against.
    double previousBottom = -1;
    for (const auto& button : buttons) {
        EXPECT_EQ(button->ActualWidth(), Topic::ButtonWidth);
        EXPECT_EQ(button->Margin().Bottom, Topic::ButtonGap);
        EXPECT_EQ(button->ButtonText().TextAlignment(), toolkit::TextAlignment::Left);
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(*button);
        EXPECT_EQ(r.X, 0) << "the left half of the list";
        if (previousBottom >= 0) {
            // The gap is the bottom margin of the button above and lies outside its bounds: a
            // button ending at 30 puts the next one at 40.
            EXPECT_EQ(r.Y, previousBottom + Topic::ButtonGap);
        }
        previousBottom = r.Y + r.Height;
    }
    EXPECT_EQ(Portrait().ID(), "CameoArt_AnselBrandt");
    // 140 is the portrait's width in the fixture's art table, so its left edge is expected at 280
    // - 140 = 140, where the buttons end.
    EXPECT_EQ(toolkit::headless::HeadlessApp::SurfaceBounds(Portrait()).X, Topic::ListWidth - 140)
        << "the right half";
    EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(TopicTest, TheSpeakerFollowsTheChapter) {
    // The year in "Winter of 1896" selects the second name, since "6", "8" and "9" are found
    // anywhere in the text. "Chapter 10" matches only through the two-digit mark, and the empty
    // text falls back to the first name.
    const struct {
        const char* Chapter;
        const char* Speaker;
    } cases[] = {
        {"Chapter 1: The Dark Lamp", "Maren"},
        {"Chapter 2: Winter of 1896", "Elias"},
        {"Chapter 3: The Lamp Relit", "Maren"},
        {"Chapter 16", "Elias"},
        {"Chapter 10", "Elias"},
        {"", "Maren"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Topic::SpeakerName(c.Chapter), c.Speaker) << c.Chapter;
        // Set before Load, which reads the chapter while building the captions. The names
        // alternate between cases, so a caption left over from the previous pass would be noticed.
        Current::Game::Chapter = c.Chapter;
        topic_->Load(Ansel);
        EXPECT_EQ(topic_->Buttons()[0]->Text(), std::string(c.Speaker) + " says, Tell me about the key.");
    }
}

TEST_F(TopicTest, ThePortraitIsTheCharactersNameWithoutSpaces) {
    // Two spaces in a row disappear just like one, and so do leading and trailing ones.
    EXPECT_EQ(Topic::PortraitID("Ida  Vell"), "CameoArt_IdaVell");
    EXPECT_EQ(Topic::PortraitID(" Ansel Brandt "), "CameoArt_AnselBrandt");
    topic_->Load(TopicList("Ida  Vell", {{"ask ida about prism", "The prism?"}}));
    EXPECT_EQ(Portrait().ID(), "CameoArt_IdaVell");
    EXPECT_EQ(Portrait().LayoutRoot()->Children().Count(), 1u);

    // A character without a portrait entry shows none, and nothing fails.
    topic_->Load(TopicList("Ferryman", {{"ask ferryman about crossing", "Can you take me over?"}}));
    // The Art element is created even for an unknown ID; only its own layout root stays empty.
    EXPECT_EQ(topic_->ArtHolder().Children().Count(), 1u);
    EXPECT_EQ(Portrait().LayoutRoot()->Children().Count(), 0u);
    EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(TopicTest, ClickingATopicHandsItsRecordOnAndGivesTheFocusBack) {
    topic_->SetVisibility(toolkit::Visibility::Visible);
    topic_->Load(Ansel);
    app_.RunPending();
    // Holding the shared pointer keeps this button alive after the second Load below has removed
    // it from the list.
    const auto second = topic_->Buttons()[1];
    app_.MouseMove(Centre(second->ButtonText()));
    EXPECT_FALSE(Current::Game::IsInputFocusActive) << "the command line keeps away while aimed at";
    app_.Click(Centre(second->ButtonText()));
    // The pointer has not moved off the button, so the click itself must have raised the flag.
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
    ASSERT_EQ(chosen_.size(), 1u);
    // The whole record arrives, ID and text, as the button copied it when it was built.
    EXPECT_EQ(chosen_[0], (DocSystem::Topic{"ask ansel about keeper", "Who kept the light?"}));

    // A point inside the 900 by 650 host but beyond the 280-wide list. Leaving first makes the
    // next move count as a new entry, which lowers the flag again.
    app_.MouseMove({800, 600});
    app_.MouseMove(Centre(second->ButtonText()));
    ASSERT_FALSE(Current::Game::IsInputFocusActive);
    app_.MouseMove({800, 600});
    EXPECT_TRUE(Current::Game::IsInputFocusActive);

    // A new list takes the button away under the pointer: it hands the focus back as it goes.
    app_.MouseMove(Centre(second->ButtonText()));
    topic_->Load(Ansel);
    app_.RunPending();
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
}

} // namespace
} // namespace Morvanel::UI::Controls
