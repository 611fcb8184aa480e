/*
 * Feeds hint markup to a hint page and checks the title, the groups built from its topics and how
 * those groups affect one another. The fixture loads a chapter with two topics, and the tests then
 * click titles, hints and the close button while moving the headless clock. A new text replaces
 * what the page held, even when that text turns out to be faulty. After AddHints the tests run the
 * pending work or advance the clock before they click, because clicks need laid-out elements.
 */
#include "Controls/Hints/HintPage.h"

#include "HintsFixture.h"

#include <stdexcept>

namespace Morvanel::UI::Controls::Hints {
namespace {

using State = HintGroup::State;

// What the story writes on its Hints channel for the first chapter (two topics of three hints).
constexpr const char* ChapterOneHints = "<hints title=\"Chapter 1: The Dark Lamp\">"
                                        "<topic title=\"How do I get into the lighthouse?\">"
                                        "<hint>Somebody in the harbour keeps the keys of the town.</hint>"
                                        "<hint>Talk to Ansel Brandt in the harbour office.</hint>"
                                        "<hint>Ask Ansel about the key.</hint></topic>"
                                        "<topic title=\"What happened to the light?\">"
                                        "<hint>The last keeper wrote everything down.</hint>"
                                        "<hint>His logbook lies in the lamp room.</hint>"
                                        "<hint>Read the logbook.</hint></topic></hints>";

class HintPageTest : public HintsFixture {
protected:
    HintPageTest() {
        // Size 20 differs from the 16 that the base fixture gives each role, so the title test can
        // tell that the Headline role was used.
        auto headline = Current::Font::Get(Current::Font::FontType::Headline);
        headline.FontSize = 20;
        Current::Font::Set(Current::Font::FontType::Headline, headline);
        page_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        page_->InputFocus = [this] { ++focusCalls_; };
        page_->CloseClick += [this](HintPage&) { ++closes_; };
        app_.Show(page_);
        page_->AddHints(ChapterOneHints);
        app_.RunPending();
    }

    HintGroup& Group(std::size_t i) const { return *page_->Groups().at(i); }
    void OpenGroup(std::size_t i) { ClickOn(Group(i).TitleText()); }

    std::shared_ptr<HintPage> page_ = std::make_shared<HintPage>();
    int focusCalls_ = 0;
    int closes_ = 0;
};

TEST_F(HintPageTest, TheStorysHintTextGivesTheTitleAndOneGroupPerTopic) {
    EXPECT_EQ(page_->Title(), "Chapter 1: The Dark Lamp");
    EXPECT_EQ(app_.Find<toolkit::TextBlock>("TxtTitle").Font().Size, 20) << "Headline role, once loaded";
    ASSERT_EQ(page_->Groups().size(), 2u);
    EXPECT_EQ(Group(0).TitleText().Text(), "How do I get into the lighthouse?");
    EXPECT_EQ(Group(1).TitleText().Text(), "What happened to the light?");
    EXPECT_EQ(Group(1).HintTexts().back(), "Read the logbook.");
    EXPECT_TRUE(app_.IsShown("BtnClose"));
    EXPECT_EQ(page_->CloseButton().Text(), "Close");
    EXPECT_EQ(page_->CloseButton().Width(), 100);
    // Both values are heights on the surface, so a smaller Y means that the page title stands
    // above the first topic.
    EXPECT_LT(app_.BoundsOf("TxtTitle").Y, Group(0).TitleText().LocalToSurface().OffsetY);
}

TEST_F(HintPageTest, OpeningATopicShowsOneTintedAndTwoGreyHintsAndRevealingTintsTheNext) {
    OpenGroup(0);
    // One second covers the slide as well as the hints' own colour storyboards, so the colours
    // below are final.
    app_.Advance(1000);
    const auto hints = Group(0).Hints();
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[0]->Look(0).Color, Hint::RestLooks[0].Color);
    EXPECT_EQ(hints[1]->Look(0).Color, Hint::DisabledColor);
    EXPECT_EQ(hints[2]->Look(0).Color, Hint::DisabledColor);

    ClickOn(hints[0]->Copy(0));
    app_.Advance(600);
    EXPECT_EQ(hints[0]->Look(0).Color, MainColor);
    EXPECT_EQ(hints[1]->Look(0).Color, Hint::RestLooks[0].Color);
    EXPECT_EQ(hints[2]->Look(0).Color, Hint::DisabledColor);
    EXPECT_EQ(focusCalls_, 1) << "the command line gets the focus back after the reveal";
}

TEST_F(HintPageTest, OpeningASecondTopicClosesTheOpenOneButNotOneStillSlidingOpen) {
    OpenGroup(0);
    app_.Advance(1000);
    ASSERT_EQ(Group(0).GetState(), State::Open);
    // The first group is fully Open here, so it accepts the close that opening the second brings
    // about.
    OpenGroup(1);
    EXPECT_EQ(Group(0).GetState(), State::Closing);
    app_.Advance(1000);
    EXPECT_EQ(Group(0).GetState(), State::Closed);
    EXPECT_EQ(Group(1).GetState(), State::Open);

    // Loading the text again gives two fresh closed groups for the second half of the test.
    page_->AddHints(ChapterOneHints);
    app_.RunPending();
    OpenGroup(0);
    // After one tick the first group is still Opening. A close has no effect in that state, so
    // both groups end up Open.
    app_.Advance(HintGroup::TickMs);
    OpenGroup(1);
    app_.Advance(1000);
    EXPECT_EQ(Group(0).GetState(), State::Open);
    EXPECT_EQ(Group(1).GetState(), State::Open);
}

TEST_F(HintPageTest, ANewHintTextReplacesThePageAndForgetsEveryReveal) {
    OpenGroup(0);
    app_.Advance(1000);
    // Holding the old group keeps it alive past the replacement. Its address cannot be reused by
    // the new group, which makes the comparison below meaningful, and its parent can still be
    // asked for.
    const auto oldGroup = page_->Groups()[0];
    page_->AddHints("<hints title=\"Chapter 3: The Lamp Relit\"><topic title=\"How do I light the lamp?\">"
                    "<hint>Put the prism in the cradle.</hint></topic></hints>");
    app_.Advance(1000);
    EXPECT_EQ(page_->Title(), "Chapter 3: The Lamp Relit");
    ASSERT_EQ(page_->Groups().size(), 1u);
    EXPECT_NE(page_->Groups()[0], oldGroup);
    EXPECT_EQ(Group(0).GetState(), State::Closed);
    EXPECT_EQ(oldGroup->Parent(), nullptr);
}

TEST_F(HintPageTest, SeveralHintsElementsAddTheirTopicsInOrderAndTheLastTitleStands) {
    // The hints elements need not be the root. Topic 1 comes from the first and topics 2 and 3
    // from the second, so index 2 holds "3", while title "B" overwrites "A".
    page_->AddHints("<all><hints title=\"A\"><topic title=\"1\"/></hints>"
                    "<hints title=\"B\"><topic title=\"2\"/><topic title=\"3\"/></hints></all>");
    EXPECT_EQ(page_->Title(), "B");
    ASSERT_EQ(page_->Groups().size(), 3u);
    EXPECT_EQ(Group(2).TitleText().Text(), "3");
}

TEST_F(HintPageTest, AFaultyTextFailsAfterThePageWasEmptiedKeepingTheGroupsBeforeTheFault) {
    // In the first case the second topic has no title: "kept" is already in place and "never" is
    // not reached. In the second case the second hints element has no title, after "a" was added.
    // In the third the markup does not parse, so no topic is added at all.
    struct Case {
        const char* Text;
        std::size_t GroupsLeft;
    } cases[] = {
        {"<hints title=\"T\"><topic title=\"kept\"><hint>h</hint></topic><topic><hint>x</hint></topic>"
         "<topic title=\"never\"/></hints>",
         1},
        {"<hints title=\"T\"><topic title=\"a\"/></hints><hints><topic title=\"b\"/></hints>", 1},
        {"<hints title=\"T\"><topic title=\"a\"></hints>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The page starts each case with two groups, so a count of 1 or 0 shows that the old ones
        // went before the fault was met.
        page_->AddHints(ChapterOneHints);
        EXPECT_THROW(page_->AddHints(c.Text), std::runtime_error);
        app_.RunPending();
        EXPECT_EQ(page_->Groups().size(), c.GroupsLeft);
        // The panel must agree with the group list, or a group would stay visible that the page no
        // longer knows.
        EXPECT_EQ(page_->FindName("HintsPanel")->VisualChildCount(), c.GroupsLeft);
    }
    // This relies on the malformed case being the last one: its title was never read, so the one
    // loaded just before it still stands.
    EXPECT_EQ(page_->Title(), "Chapter 1: The Dark Lamp") << "not well-formed: the title stays as it was";
}

TEST_F(HintPageTest, TheCloseButtonAsksToHideTheHints) {
    // The click lands on the text inside the button and must still raise CloseClick exactly once.
    ClickOn(page_->CloseButton().ButtonText());
    EXPECT_EQ(closes_, 1);
}

} // namespace
} // namespace Morvanel::UI::Controls::Hints
