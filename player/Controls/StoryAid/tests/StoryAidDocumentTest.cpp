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

struct Page final : StoryPageView {
    Controls::More more{nullptr};
    std::shared_ptr<toolkit::Grid> grid = std::make_shared<toolkit::Grid>();
    Controls::More& MoreControl() override { return more; }
    void PageScrollViewerReplace(toolkit::ElementPtr scroller) override { grid->Children().Add(scroller); }
};

class StoryAidDocumentTest : public DocumentFixture {
protected:
    StoryAidDocumentTest() {
        Settings::FirstProtagonistName = "Maren";
        Current::Font::Set(Current::Font::FontType::Conversation,
                           Current::Font::FontDefinition("Georgia", 15));
        document.SetStoryPageLocator([this] { return &page; });
        document.InputEntered +=
            [this](Document&, const InputEventArgs& args) { entered.push_back(args.TextEntered); };
        document.TopicListRequest +=
            [this](Document&, const Document::TopicListEventArgs& args) { aid->ShowTopics(args.TopicList); };
        aid->TopicChosen += [this](Controls::StoryAid&, const Controls::Topic::TopicEventArgs& args) {
            document.ChooseTopic(args.Topic);
        };
        aid->InputFocus = [this] { document.InputFocus(); };
        auto root = std::make_shared<toolkit::Grid>();
        page.grid->SetWidth(400);
        aid->SetMargin({400, 0, 0, 0});
        aid->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        root->Children().Add(page.grid);
        root->Children().Add(aid);
        app.Show(root);
        // No game package here: the portrait's failed load goes to the unhandled-error handling.
        app.GetHost().UnhandledException +=
            [](toolkit::UnhandledExceptionEventArgs& args) { args.Handled = true; };
    }

    Page page;
    std::shared_ptr<FakeCommandLine> input = std::make_shared<FakeCommandLine>();
    Document document{input, LayoutServices{&art, nullptr, nullptr}};
    std::shared_ptr<Controls::StoryAid> aid = std::make_shared<Controls::StoryAid>();
    std::vector<std::string> entered;
};

TEST_F(StoryAidDocumentTest, TheStorysTopicsShowAtThePromptAndAChosenOneIsSentAsTheCommand) {
    document.AddLumoXml(
        "<StoryMode/><paragraph>Ansel looks up.</paragraph>"
        "<TopicList Character=\"Ansel Brandt\"><Topic ID=\"ask ansel about key\">The key?</Topic>"
        "<Topic ID=\"ask ansel about keeper\">The keeper?</Topic></TopicList>");
    EXPECT_FALSE(aid->TopicControl().IsVisible()) << "not before the prompt";
    document.AddLumoXml("<prompt>&gt;</prompt>");
    ASSERT_TRUE(aid->TopicControl().IsVisible());
    app.RunPending();

    const auto buttons = aid->TopicControl().Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->Text(), "Maren says, The keeper?");
    const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(buttons[1]->ButtonText());
    input->calls.clear();
    app.MouseMove({r.X + r.Width / 2, r.Y + r.Height / 2});
    app.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
    EXPECT_THAT(entered, ElementsAre("ask ansel about keeper"));
    EXPECT_EQ(document.Sections().back()->Text(), ">The keeper?") << "the echo shows the caption";
    EXPECT_FALSE(aid->TopicControl().IsVisible());

    document.AddLumoXml("<TopicList/><prompt>&gt;</prompt>");
    EXPECT_TRUE(aid->PageArt().IsVisible()) << "the conversation has ended";
}

TEST_F(StoryAidDocumentTest, ClosingTheHintsPutsTheFocusOnTheCommandLine) {
    aid->ShowHints();
    input->calls.clear();
    aid->HideHints();
    EXPECT_THAT(input->calls, ElementsAre("Focus"));
}

} // namespace
} // namespace Morvanel::UI::DocSystem::Testing
