// The story-aid page wired to the story document as the story page wires it: the document's topic
// lists go to ShowTopics, a chosen topic goes back to the document as the story's command.
#include "Controls/StoryAid/StoryAid.h"

#include "Controls/MorePrompt/More.h"
#include "DocSystem/Document.h"
#include "DocSystem/tests/DocumentFixture.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::DocSystem::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the story page: it offers the document a More control and puts the scroller it is
// handed into a plain grid.
struct Page final : StoryPageView {
    Controls::More more{nullptr};
    std::shared_ptr<toolkit::Grid> grid = std::make_shared<toolkit::Grid>();
    Controls::More& MoreControl() override { return more; }
    void PageScrollViewerReplace(toolkit::ElementPtr scroller) override { grid->Children().Add(scroller); }
};

// Connects both directions before each test: topic lists flow from the document to the aid, while
// chosen topics and focus requests flow back. The texts the document reports as entered are
// collected in entered_.
class StoryAidDocumentTest : public DocumentFixture {
protected:
    StoryAidDocumentTest() {
        // Becomes the first part of the captions as long as the chapter text names no chapter of
        // the second protagonist.
        Settings::FirstProtagonistName = "Maren";
        Current::Font::Set(Current::Font::FontType::Conversation,
                           Current::Font::FontDefinition("Georgia", 15));
        document_.SetStoryPageLocator([this] { return &page_; });
        document_.InputEntered +=
            [this](Document&, const InputEventArgs& args) { entered_.push_back(args.TextEntered); };
        document_.TopicListRequest +=
            [this](Document&, const Document::TopicListEventArgs& args) { aid_->ShowTopics(args.TopicList); };
        aid_->TopicChosen += [this](Controls::StoryAid&, const Controls::Topic::TopicEventArgs& args) {
            document_.ChooseTopic(args.Topic);
        };
        aid_->InputFocus = [this] { document_.InputFocus(); };
        auto root = std::make_shared<toolkit::Grid>();
        page_.grid->SetWidth(400);
        // The left margin equals the page grid's width, so the aid starts 400 units in, beside the
        // page's 400.
        aid_->SetMargin({400, 0, 0, 0});
        aid_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        root->Children().Add(page_.grid);
        root->Children().Add(aid_);
        app_.Show(root);
        // No game package here: the portrait's failed load goes to the unhandled-error handling.
        app_.GetHost().UnhandledException +=
            [](toolkit::UnhandledExceptionEventArgs& args) { args.Handled = true; };
    }

    // Declared before document_ and therefore destroyed after it, so the pointer given out by the
    // locator stays valid for the document's whole life.
    Page page_;
    // Must precede document_, whose initializer uses it.
    std::shared_ptr<FakeCommandLine> input_ = std::make_shared<FakeCommandLine>();
    Document document_{input_, LayoutServices{&art_, nullptr, nullptr}};
    std::shared_ptr<Controls::StoryAid> aid_ = std::make_shared<Controls::StoryAid>();
    std::vector<std::string> entered_;
};

// Follows one conversation through the whole circuit: list, prompt, click, command, and the empty
// list that ends it.
TEST_F(StoryAidDocumentTest, TheStorysTopicsShowAtThePromptAndAChosenOneIsSentAsTheCommand) {
    document_.AddLumoXml(
        "<StoryMode/><paragraph>Ansel looks up.</paragraph>"
        "<TopicList Character=\"Ansel Brandt\"><Topic ID=\"ask ansel about key\">The key?</Topic>"
        "<Topic ID=\"ask ansel about keeper\">The keeper?</Topic></TopicList>");
    EXPECT_FALSE(aid_->TopicControl().IsVisible()) << "not before the prompt";
    // The list added above reaches ShowTopics only with this prompt.
    document_.AddLumoXml("<prompt>&gt;</prompt>");
    ASSERT_TRUE(aid_->TopicControl().IsVisible());
    // Lets pending layout finish, since the click position below is computed from the caption's
    // bounds.
    app_.RunPending();

    const auto buttons = aid_->TopicControl().Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->Text(), "Maren says, The keeper?");
    const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(buttons[1]->ButtonText());
    input_->calls.clear();
    // Entering the button lowers the input-focus flag; the click raises it again before the topic
    // is passed on.
    app_.MouseMove({r.X + r.Width / 2, r.Y + r.Height / 2});
    app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
    // The command is the topic's ID, not its caption.
    EXPECT_THAT(entered_, ElementsAre("ask ansel about keeper"));
    // The prompt's ">" is followed by the bare topic text, without the "Maren says, " that the
    // button puts in front.
    EXPECT_EQ(document_.Sections().back()->Text(), ">The keeper?") << "the echo shows the caption";
    EXPECT_FALSE(aid_->TopicControl().IsVisible());

    // ShowTopics treats the empty list as HideTopics, which brings the page art back.
    document_.AddLumoXml("<TopicList/><prompt>&gt;</prompt>");
    EXPECT_TRUE(aid_->PageArt().IsVisible()) << "the conversation has ended";
}

TEST_F(StoryAidDocumentTest, ClosingTheHintsPutsTheFocusOnTheCommandLine) {
    aid_->ShowHints();
    // ShowHints has already asked for the focus once; without clearing, the list would hold that
    // call as well.
    input_->calls.clear();
    aid_->HideHints();
    EXPECT_THAT(input_->calls, ElementsAre("Focus"));
}

} // namespace
} // namespace Morvanel::UI::DocSystem::Testing
