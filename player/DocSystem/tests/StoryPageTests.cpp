#include "DocumentFixture.h"

#include "DocSystem/Document.h"
#include "toolkit/core/Rectangle.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::DocSystem::Testing {
namespace {

// The "Story" book page: a grid that takes the scroller, with its "More" prompt on top.
class FakeStoryPage final : public StoryPageView {
public:
    FakeStoryPage()
        : root(std::make_shared<toolkit::Grid>()),
          more(std::make_shared<Controls::More>(More::SubscriberOf(keyPress))) {
        root->SetName("StoryPage");
        more->SetName("ctrlMore");
        more->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
        root->Children().Add(more);
    }
    Controls::More& MoreControl() override { return *more; }
    void PageScrollViewerReplace(toolkit::ElementPtr scroller) override {
        root->Children().Insert(0, scroller);
    }

    using More = Controls::More;
    toolkit::Event<int> keyPress; // the keyboard hub's key-press event
    std::shared_ptr<toolkit::Grid> root;
    std::shared_ptr<Controls::More> more;
};

class StoryPageTest : public DocumentFixture {
protected:
    StoryPageTest() {
        document_.SetStoryPageLocator([this] { return &page_; });
        app_.Show(page_.root);
    }
    // The surface lets the page go while the page's key event still exists.
    ~StoryPageTest() override { app_.GetHost().SetRoot(nullptr); }

    static std::string Lines(int from, int count) {
        std::string markup;
        for (int i = from; i < from + count; ++i)
            markup += "<TextBlock>Line " + std::to_string(i) + "</TextBlock>";
        return markup;
    }
    std::size_t FedSections() {
        std::size_t n = 0;
        for (const auto& child : document_.Feeder().Scroller()->ContentPanel()->Children())
            if (child != input_->element) ++n;
        return n;
    }
    void ReleaseKey() {
        page_.keyPress.Raise(65);
        app_.RunPending();
    }

    // Before the document, whose feed unsubscribes from the page's "More" when destroyed.
    FakeStoryPage page_;
    std::shared_ptr<FakeCommandLine> input_ = std::make_shared<FakeCommandLine>();
    Document document_{input_, LayoutServices{&art_, nullptr, nullptr}};
};

TEST_F(StoryPageTest, LongReplyPausesAtThePageHeightUntilAKeyAfterOneSecond) {
    // 30 lines of 20 px: 23 fit in 470 px, the 24th would not.
    document_.AddLumoXml("<StoryMode/>" + Lines(0, 30) + "<prompt>&gt;</prompt>");
    app_.RunPending();
    EXPECT_EQ(FedSections(), 23u);
    EXPECT_TRUE(document_.Feeder().IsPaused());
    EXPECT_FALSE(document_.IsInputAdded()); // the prompt waits behind "More"
    EXPECT_FALSE(app_.IsShown("ctrlMore"));

    app_.Advance(500);
    ReleaseKey(); // too early: not counted
    EXPECT_EQ(FedSections(), 23u);
    EXPECT_FALSE(app_.IsShown("ctrlMore"));

    app_.Advance(600);
    EXPECT_TRUE(app_.IsShown("ctrlMore"));
    const toolkit::Rect more = app_.BoundsOf("ctrlMore");
    app_.Click({more.X + more.Width / 2, more.Y + more.Height / 2});
    EXPECT_EQ(FedSections(), 23u); // a click does not continue
    ReleaseKey();
    EXPECT_EQ(FedSections(), 30u);
    EXPECT_FALSE(document_.Feeder().IsPaused());
    EXPECT_FALSE(app_.IsShown("ctrlMore"));
    EXPECT_TRUE(document_.IsInputAdded());
    EXPECT_EQ(input_->panel, document_.Feeder().HostStackPanel());
}

TEST_F(StoryPageTest, ExactlyThePageHeightDoesNotPause) {
    // 16 lines of 20 px and 6 headlines of 25 px: 470 px.
    std::string headlines;
    for (int i = 0; i < 6; ++i)
        headlines += "<Header>Part " + std::to_string(i) + "</Header>";
    document_.AddLumoXml("<StoryMode/>" + Lines(0, 16) + headlines);
    EXPECT_EQ(document_.Feeder().LastScrollingHeight(), 470);
    EXPECT_FALSE(document_.Feeder().IsPaused());
    document_.AddLumoXml(Lines(16, 1));
    EXPECT_TRUE(document_.Feeder().IsPaused());
}

TEST_F(StoryPageTest, LineRequestWithoutAPromptStillPlacesTheCommandLine) {
    document_.AddLumoXml("<StoryMode/>" + Lines(0, 3));
    document_.AddInputIfMissing();
    EXPECT_TRUE(document_.IsInputAdded());
    EXPECT_EQ(input_->panel, document_.Feeder().HostStackPanel());

    // Behind "More" it waits until the rest of the text has been fed.
    input_->Enter("wait");
    document_.AddLumoXml(Lines(3, 30));
    document_.AddInputIfMissing();
    EXPECT_FALSE(document_.IsInputAdded());
    app_.Advance(1100);
    ReleaseKey();
    EXPECT_TRUE(document_.IsInputAdded());
    const auto& children = document_.Feeder().Scroller()->ContentPanel()->Children();
    EXPECT_EQ(children[children.Count() - 1], input_->element);
}

TEST_F(StoryPageTest, ShowingMoreAgainWithinTheFirstSecondRestartsTheDelay) {
    page_.more->Show();
    app_.Advance(800);
    page_.more->Show();
    app_.Advance(800);
    EXPECT_FALSE(page_.more->IsArmed());
    app_.Advance(250);
    EXPECT_TRUE(page_.more->IsArmed());
}

TEST_F(StoryPageTest, SectionTallerThanThePageIsFedAfterMore) {
    // A 600 px picture beside text: without a fresh page for it, "More" would never move on.
    document_.AddLumoXml("<StoryMode/>" + Lines(0, 2) + "<TextBlock><Art ID=\"Tall\"/>Beside.</TextBlock>");
    document_.AddLumoXml(Lines(2, 3));
    document_.AddLumoXml("<prompt>&gt;</prompt>");
    app_.RunPending();
    EXPECT_EQ(FedSections(), 2u);
    app_.Advance(1100);
    ReleaseKey();
    EXPECT_EQ(FedSections(), 3u); // the tall block alone
    app_.Advance(1100);
    ReleaseKey();
    EXPECT_EQ(FedSections(), 6u);
    EXPECT_TRUE(document_.IsInputAdded());
}

TEST_F(StoryPageTest, PromptResetsTheHeightAndPlacesTheCommandLineLast) {
    document_.AddLumoXml("<StoryMode/>" + Lines(0, 20) + "<prompt>&gt;</prompt>");
    EXPECT_EQ(document_.Feeder().LastScrollingHeight(), 0);
    input_->Enter("look");
    document_.AddLumoXml(Lines(20, 20) + "<prompt>&gt;</prompt>");
    EXPECT_FALSE(document_.Feeder().IsPaused()); // the counter started again at the prompt
    const auto& children = document_.Feeder().Scroller()->ContentPanel()->Children();
    EXPECT_EQ(children[children.Count() - 1], input_->element);
}

TEST_F(StoryPageTest, PrologueSectionsNeverReachTheStoryPage) {
    document_.AddLumoXml("<PrologueMode/>" + Lines(0, 3) + "<StoryMode/>" + Lines(3, 2));
    EXPECT_EQ(document_.Sections().size(), 5u);
    EXPECT_EQ(FedSections(), 2u);
}

TEST_F(StoryPageTest, ScrollerSlidesInStepsUntilTheNewestLineIsAtTheBottom) {
    Controls::StoryScroller& scroller = *[&] {
        document_.AddLumoXml("<StoryMode/>" + Lines(0, 23) + "<prompt>&gt;</prompt>");
        input_->Enter("wait");
        document_.AddLumoXml(Lines(23, 10));
        return document_.Feeder().Scroller();
    }();
    app_.RunPending();
    // 33 lines of 20 px (the command line is out while the story computes): 660 px, 190 px below.
    EXPECT_EQ(scroller.ContentHeight(), 33 * MainLineHeight + MainLineHeight); // the echo line too
    EXPECT_EQ(scroller.YOffset(), 0);
    app_.Advance(50);
    EXPECT_EQ(scroller.YOffset(), -100);
    app_.Advance(50);
    EXPECT_EQ(scroller.YOffset(), -200);
    app_.Advance(50);
    EXPECT_EQ(scroller.YOffset(), -210);
    EXPECT_EQ(scroller.AmountToScroll(), 0);
    app_.Advance(200);
    EXPECT_EQ(scroller.YOffset(), -210);
    EXPECT_FALSE(scroller.IsScrolling());
}

TEST_F(StoryPageTest, WithoutTheScrollLimitTheScrollerJumpsAndNeverPauses) {
    Current::Game::IsScrollLimitEnabled = false;
    document_.AddLumoXml("<StoryMode/>" + Lines(0, 40));
    app_.RunPending();
    EXPECT_EQ(FedSections(), 40u);
    EXPECT_EQ(document_.Feeder().Scroller()->YOffset(), 470 - 40 * MainLineHeight);
}

TEST_F(StoryPageTest, OldBlocksGiveWayToOneSpacerOfTheirHeight) {
    Current::Game::IsScrollLimitEnabled = false;
    for (int batch = 0; batch < 10; ++batch) {
        document_.AddLumoXml((batch == 0 ? "<StoryMode/>" : "") + Lines(batch * 10, 10));
        app_.RunPending();
    }
    const auto& children = document_.Feeder().Scroller()->ContentPanel()->Children();
    const auto spacer = std::dynamic_pointer_cast<toolkit::Rectangle>(children[0]);
    ASSERT_TRUE(spacer);
    const double kept = static_cast<double>(children.Count() - 1) * MainLineHeight;
    EXPECT_EQ(spacer->Height() + kept, 100 * MainLineHeight);
    EXPECT_GE(kept, 940);
    EXPECT_LE(kept, 940 + 2 * MainLineHeight);
    // Nothing visible moved: the newest line is still at the bottom of the page.
    EXPECT_EQ(document_.Feeder().Scroller()->YOffset(), 470 - 100 * MainLineHeight);
    EXPECT_EQ(document_.Sections().size(), 100u); // the sections themselves stay
}

// The blocks far above the page lie out of view: they go a scroll step's time later, in a task of their
// own, and the turn that pushes them there only adds its text.
TEST_F(StoryPageTest, OldBlocksGoAStepAfterTheTurnThatPassesThem) {
    Controls::StoryScroller* scroller = nullptr;
    for (int turn = 0; turn < 6; ++turn) {
        if (turn > 0) input_->Enter("wait");
        document_.AddLumoXml((turn == 0 ? "<StoryMode/>" : "") + Lines(turn * 20, 20) +
                             "<prompt>&gt;</prompt>");
        scroller = document_.Feeder().Scroller();
        app_.RunPending();
        app_.Advance(1000);
    }
    ASSERT_FALSE(scroller->IsScrolling());
    const auto& children = scroller->ContentPanel()->Children();
    const std::size_t before = children.Count();
    const double restingOffset = scroller->YOffset();

    input_->Enter("wait");
    document_.AddLumoXml(Lines(120, 10) + "<prompt>&gt;</prompt>");
    app_.RunPending();
    EXPECT_EQ(children.Count(), before + 11); // the echo and the ten lines; nothing taken away
    EXPECT_TRUE(scroller->IsScrolling());
    const double height = scroller->ContentPanel()->ActualHeight();

    app_.Advance(50);
    EXPECT_LT(children.Count(), before + 11);
    ASSERT_TRUE(std::dynamic_pointer_cast<toolkit::Rectangle>(children[0]));
    EXPECT_EQ(scroller->ContentPanel()->ActualHeight(), height); // the spacer stands for what went
    EXPECT_EQ(scroller->YOffset(), restingOffset - 100);         // one step, as without the trim
}

TEST_F(StoryPageTest, TextFedWhileAnElementEndsTheTextGoesInBeforeItAndTrimmingStopsThere) {
    Current::Game::IsScrollLimitEnabled = false;
    document_.AddLumoXml("<StoryMode/>" + Lines(0, 10));
    toolkit::Panel& panel = *document_.Feeder().HostStackPanel();
    const auto end = std::make_shared<toolkit::Rectangle>();
    end->SetHeight(0);
    panel.Children().Add(end);
    document_.Feeder().SetTextEnd(end);
    for (int batch = 1; batch < 10; ++batch) {
        document_.AddLumoXml(Lines(batch * 10, 10));
        app_.RunPending();
    }
    // The text of a fed block: its grid's first text block.
    const auto textOf = [](const toolkit::ElementPtr& child) -> std::string {
        const auto* grid = dynamic_cast<const toolkit::Grid*>(child.get());
        const auto* text = grid && !grid->Children().Empty()
                               ? dynamic_cast<const toolkit::TextBlock*>(grid->Children()[0].get())
                               : nullptr;
        return text ? text->Text() : "";
    };
    const auto& children = panel.Children();
    EXPECT_EQ(children[children.Count() - 1], end);
    EXPECT_EQ(textOf(children[children.Count() - 2]), "Line 99");
    ASSERT_TRUE(std::dynamic_pointer_cast<toolkit::Rectangle>(children[0])); // old blocks were trimmed
    // Without a text end the text goes last again.
    document_.Feeder().SetTextEnd(nullptr);
    document_.AddLumoXml(Lines(100, 1));
    EXPECT_EQ(textOf(children[children.Count() - 1]), "Line 100");
}

} // namespace
} // namespace Morvanel::UI::DocSystem::Testing
