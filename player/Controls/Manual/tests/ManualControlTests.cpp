// The manual viewer: index, topics with sub-topics and paragraphs, the navigation links, re-reading
// the file for every showing, and the failures that go back to the caller.
#include "Controls/Manual/ManualControl.h"

#include "Current/Font.h"
#include "Current/Settings.h"
#include "Current/UserSettings.h"
#include "Current/tests/PackageFixture.h"
#include "Helpers/Errors.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Morvanel::UI::Controls::Manual {
namespace {

// Holds items without content at both levels, a nested menu whose own title must not appear, a
// topic with both sub-topics and paragraphs, and two items that share a title.
constexpr const char* TestManual = R"(<?xml version="1.0" encoding="utf-8"?>
<help>
  <menu title="The Manual">
    <item title="First">
      <paragraph>One [italic type]two[roman type] three.</paragraph>
    </item>
    <item title="Empty" />
    <item title="Parent">
      <menu title="not shown">
        <item title="Child A"><paragraph>Child A text.</paragraph></item>
        <item title="Child Empty" />
        <item title="Child B"><paragraph>Child B text.</paragraph></item>
      </menu>
      <paragraph>Parent text.</paragraph>
    </item>
    <item title="Twice"><paragraph>First twice.</paragraph></item>
    <item title="Twice">
      <menu title="m"><item title="Under Twice"><paragraph>Under.</paragraph></item></menu>
      <paragraph>Second twice.</paragraph>
    </item>
  </menu>
</help>)";

// A file that cannot be opened gives an empty string here, not an error.
std::string ReadGameFile(const std::string& name) {
    std::ifstream in(std::string(VELLAMORE_GAME_FILES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ManualTest : public Current::PackageFixture {
protected:
    ManualTest() {
        // Set before any ManualControl is made, since its constructor takes the text width from
        // the page width: 381 - 80 = 301.
        Settings::BookPageWidth = 381;
        Settings::BookPageHeight = 538;
        Settings::BookPageOffsetLeft = 31;
        Settings::BookPageOffsetTop = 33;
        // As at start-up: every text role has a font, and the page colour lets the picture show.
        for (std::size_t role = 0; role < Current::Font::RoleCount; ++role)
            Current::Font::Set(static_cast<Current::Font::FontType>(role),
                               Current::Font::FontDefinition("Georgia", 16));
        UserSettings::SetPageBackgroundColor("#00000000");
        UseGameFile(
            "GameFiles/Arts.xml",
            R"(<Arts><Art ID="BookPage2" Path="Images/bookpage2.png" Width="400" Height="564" /></Arts>)");
        // An exception thrown in a click handler does not reach the test's own code. It is
        // recorded here and marked as handled, so the test can go on and check it.
        app_.GetHost().UnhandledException += [this](toolkit::UnhandledExceptionEventArgs& args) {
            errors_.push_back(args.Message);
            args.Handled = true;
        };
    }

    void UseManual(const std::string& text) {
        // Drops an earlier Manual.xml, so a second call replaces the file instead of adding
        // another of the same name.
        std::erase_if(files_, [](const auto& file) { return file.Name == "Vellamore.GameFiles.Manual.xml"; });
        UseGameFile("GameFiles/Manual.xml", text);
    }

    // Makes the control on the first call and reuses it afterwards, so a further call in the same
    // test reopens the same view.
    ManualControl& Shown() {
        if (!manual_) {
            manual_ = std::make_shared<ManualControl>();
            app_.Show(manual_);
        }
        manual_->Show();
        app_.RunPending();
        return *manual_;
    }

    // What the topics panel shows, one entry per child: a text block's text, a line of links in [].
    std::vector<std::string> Entries() {
        std::vector<std::string> entries;
        for (const auto& child : manual_->Topics().Children()) {
            if (const auto* block = dynamic_cast<const toolkit::TextBlock*>(child.get())) {
                entries.push_back(block->Text());
                continue;
            }
            // A child that is no text block must be a line of links. Each link adds "|" and its
            // text, so the index's last line reads "[|[CLOSE]]"; the reference casts throw
            // std::bad_cast on anything else.
            std::string line = "[";
            for (const auto& link : dynamic_cast<const toolkit::StackPanel&>(*child).Children())
                line += "|" + dynamic_cast<const toolkit::TextBlock&>(*link).Text();
            entries.push_back(line + "]");
        }
        return entries;
    }

    // Clicks the text block with exactly this text (a topic link or a navigation link).
    void ClickText(const std::string& text) {
        // The first match wins. Of two links with the same title the upper one is clicked, which
        // opens the same topic as the lower one would.
        const toolkit::Element* found = FindText(manual_->Topics(), text);
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_NE(found, nullptr) << text;
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(*found);
        app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
    }
    // Searches depth first, because the navigation links lie one level down, inside their line.
    static const toolkit::Element* FindText(const toolkit::Panel& panel, const std::string& text) {
        for (const auto& child : panel.Children()) {
            if (const auto* block = dynamic_cast<const toolkit::TextBlock*>(child.get())) {
                if (block->Text() == text) return block;
            } else if (const auto* inner = dynamic_cast<const toolkit::Panel*>(child.get())) {
                if (const auto* hit = FindText(*inner, text)) return hit;
            }
        }
        return nullptr;
    }

    // Declared before manual_, so the fixture's own reference to the control is released while the
    // app still exists.
    toolkit::headless::HeadlessApp app_;
    std::shared_ptr<ManualControl> manual_;
    std::vector<std::string> errors_;
};

// These are the two link lines as Entries writes them. The blanks after the link texts belong to
// the strings and have to match exactly.
const std::string Close = "[|[CLOSE]]";
const std::string Navigation = "[|[BACK]    |[INDEX]    |[CLOSE]]";

TEST_F(ManualTest, TheIndexListsTheTopicsWithContentAndTheCloseLine) {
    UseManual(TestManual);
    ManualControl& m = Shown();
    EXPECT_TRUE(m.IsVisible());
    EXPECT_EQ(m.MainTitle(), "The Manual");
    EXPECT_EQ(m.Title().Text(), "The Manual");
    // "Empty" is left out for want of a child element, while the two items called "Twice" each get
    // a link: the index does not merge equal titles.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"First", "Parent", "Twice", "Twice", Close}));
    EXPECT_TRUE(m.TitleStack().empty());
    EXPECT_EQ(m.TextWidth(), 301);
    // The fixture gives every font role a size of 16, so this shows that the title's own size
    // wins.
    EXPECT_EQ(m.Title().Font().Size, 24);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ManualTest, CoversTheRightHandPageOnceLoaded) {
    UseManual(TestManual);
    ManualControl& m = Shown();
    EXPECT_EQ(m.Width(), 381);
    EXPECT_EQ(m.Height(), 538);
    EXPECT_EQ(m.Margin().Left, 381 + 31);
    EXPECT_EQ(m.Margin().Top, 33);
    EXPECT_EQ(app_.BoundsOf("LayoutRoot").X, 412);
    // The view starts at 381 + 31 = 412, and the scroller's margin of 20 brings it to 432.
    EXPECT_EQ(app_.BoundsOf("ManualScroller").X, 432);
    EXPECT_EQ(app_.BoundsOf("ContentStack").Width, 301);
    EXPECT_EQ(dynamic_cast<Art&>(app_.Find("ManualPagePicture")).ID(), "BookPage2");
}

TEST_F(ManualTest, ATopicShowsItsSubTopicsThenItsParagraphsThenTheNavigationLine) {
    UseManual(TestManual);
    ManualControl& m = Shown();
    ClickText("Parent");
    EXPECT_EQ(m.Title().Text(), "Parent");
    EXPECT_EQ(m.TitleStack(), std::vector<std::string>{"Parent"});
    // "Child Empty" is skipped as in the index, and the nested menu's title appears nowhere.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Child A", "Child B", "Parent text.\n", Navigation}));
}

TEST_F(ManualTest, AParagraphsCommandsBecomeItalicAndUprightRuns) {
    UseManual(TestManual);
    Shown();
    ClickText("First");
    const auto& block = dynamic_cast<const toolkit::TextBlock&>(*manual_->Topics().Children()[0]);
    ASSERT_EQ(block.Inlines().size(), 3u);
    // One blank stands in the text before the command and the other is added when the command ends
    // the run.
    EXPECT_EQ(block.Inlines()[0]->Text(), "One  ");
    EXPECT_EQ(block.Inlines()[0]->Italic(), false);
    EXPECT_EQ(block.Inlines()[1]->Text(), "two ");
    EXPECT_EQ(block.Inlines()[1]->Italic(), true);
    // The blank after "[roman type]" is lost, because a stretch of text starts at a word
    // character.
    EXPECT_EQ(block.Inlines()[2]->Text(), "three.\n");
    EXPECT_EQ(block.TextWrapping(), toolkit::TextWrapping::Wrap);
}

TEST_F(ManualTest, BackGoesOneStepUpAndIndexClearsThePath) {
    UseManual(TestManual);
    ManualControl& m = Shown();
    ClickText("Parent");
    ClickText("Child B");
    EXPECT_EQ(m.TitleStack(), (std::vector<std::string>{"Parent", "Child B"}));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Child B text.\n", Navigation}));

    // Back pops both entries and shows "Parent" again, which pushes it once, so the path holds one
    // entry and not two.
    ClickText(ManualControl::BackText);
    EXPECT_EQ(m.Title().Text(), "Parent");
    EXPECT_EQ(m.TitleStack(), std::vector<std::string>{"Parent"});
    EXPECT_EQ(Entries().front(), "Child A");

    // With one entry left, the step up leads to the index.
    ClickText(ManualControl::BackText);
    EXPECT_EQ(m.Title().Text(), "The Manual");
    EXPECT_TRUE(m.TitleStack().empty());
    EXPECT_EQ(Entries().back(), Close);

    ClickText("Parent");
    ClickText("Child A");
    // From two levels down, Index goes straight to the top, where Back would have stopped at
    // "Parent".
    ClickText(ManualControl::IndexText);
    EXPECT_TRUE(m.TitleStack().empty());
    EXPECT_EQ(m.Title().Text(), "The Manual");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"First", "Parent", "Twice", "Twice", Close}));
}

TEST_F(ManualTest, CloseHidesAndTheNextShowStartsAtTheIndex) {
    UseManual(TestManual);
    ManualControl& m = Shown();
    ClickText("Parent");
    ClickText(ManualControl::CloseText);
    EXPECT_FALSE(m.IsVisible());
    // Hiding keeps the path until the next Show.
    EXPECT_EQ(m.TitleStack(), std::vector<std::string>{"Parent"});
    Shown();
    EXPECT_TRUE(m.IsVisible());
    EXPECT_TRUE(m.TitleStack().empty());
    EXPECT_EQ(m.Title().Text(), "The Manual");
    // The close line of the index closes too.
    ClickText(ManualControl::CloseText);
    EXPECT_FALSE(m.IsVisible());
}

TEST_F(ManualTest, ItemsWithTheSameTitleAreShownTogether) {
    UseManual(TestManual);
    Shown();
    ClickText("Twice");
    // The sub-topic comes first although its menu belongs to the second item; then the paragraphs
    // of both items follow in document order.
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"Under Twice", "First twice.\n", "Second twice.\n", Navigation}));
}

TEST_F(ManualTest, TheFileIsReadAgainForEveryTopic) {
    UseManual(TestManual);
    ManualControl& m = Shown();
    // The topic disappears from the file while the index is on view: the title and the navigation
    // line only.
    UseManual(
        R"(<help><menu title="Other"><item title="Else"><paragraph>x</paragraph></item></menu></help>)");
    // The link still carries the old title, which no item in the new file matches.
    ClickText("First");
    EXPECT_EQ(m.Title().Text(), "First");
    EXPECT_EQ(Entries(), std::vector<std::string>{Navigation});
    ClickText(ManualControl::IndexText);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Else", Close}));
    // The heading comes from the file just read, although no Show has run since it was replaced.
    EXPECT_EQ(m.Title().Text(), "Other");
}

TEST_F(ManualTest, EachOpeningScrollsBackToTheTop) {
    std::string paragraphs;
    // Enough paragraphs to run past the page height of 538, so that there is something to scroll.
    for (int i = 0; i < 40; ++i)
        paragraphs +=
            "<paragraph>A paragraph long enough to wrap onto a second line of the page.</paragraph>";
    UseManual(R"(<help><menu title="Long"><item title="Long topic">)" + paragraphs + "</item></menu></help>");
    ManualControl& m = Shown();
    ClickText("Long topic");
    app_.RunPending();
    // Guards the test itself: without a scrollable height the final check for offset 0 would prove
    // nothing.
    ASSERT_GT(m.ManualScroller().ScrollableHeight(), 0);
    // To the end, where the navigation line is.
    m.ManualScroller().ScrollToVerticalOffset(m.ManualScroller().ScrollableHeight());
    app_.RunPending();
    ASSERT_GT(m.ManualScroller().VerticalOffset(), 0);
    ClickText(ManualControl::BackText);
    EXPECT_EQ(m.ManualScroller().VerticalOffset(), 0);
}

TEST_F(ManualTest, FailuresGoBackToTheCaller) {
    // No Manual.xml in the package.
    {
        // Show is called directly and not from a click, so the exception reaches the test and not
        // the app's handler.
        auto m = std::make_shared<ManualControl>();
        EXPECT_THROW(m->Show(), Helpers::FileNotFoundError);
        EXPECT_FALSE(m->IsVisible());
    }
    struct Case {
        const char* name;
        const char* text;
    };
    for (const Case c :
         {Case{"malformed", "<help><menu title='x'>"}, Case{"no menu", "<help><item title='a'/></help>"},
          Case{"listed item without title",
               "<help><menu title='m'><item><paragraph>p</paragraph></item></menu></help>"}}) {
        SCOPED_TRACE(c.name);
        UseManual(c.text);
        // A new control for each case, so that no visibility is left over from the one before.
        auto m = std::make_shared<ManualControl>();
        // The kind of exception depends on the case; the last two throw ManualFormatError.
        EXPECT_ANY_THROW(m->Show());
        EXPECT_FALSE(m->IsVisible());
    }
}

TEST_F(ManualTest, AnItemWithoutTitleFailsTheTopicsShowing) {
    UseManual(TestManual);
    Shown();
    // The untitled item is empty, so the index would pass over it. Opening a topic asks every item
    // for its title and therefore fails, although "First" comes earlier in the file.
    UseManual(
        R"(<help><menu title="m"><item title="First"><paragraph>p</paragraph></item><item /></menu></help>)");
    ClickText("First");
    // The throw happens inside the click handler, so it arrives in errors_.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("without title"), std::string::npos);
}

// Runs against the real Manual.xml, so a change to the titles or texts quoted here has to be made
// in this test as well.
TEST_F(ManualTest, TheGamesManual) {
    UseManual(ReadGameFile("Manual.xml"));
    ManualControl& m = Shown();
    EXPECT_EQ(m.Title().Text(), "How to Read Vellamore");
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"About the Book", "Commands", "Help in the Book", "Credits", Close}));
    ClickText("Commands");
    const std::vector<std::string> entries = Entries();
    // Four sub-topic links, one paragraph and the navigation line.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0], "Moving About");
    EXPECT_EQ(entries[3], "Saving and Restoring");
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // paragraph begins without quoting all of it.
    EXPECT_EQ(entries[4].rfind("The story understands plain English commands.", 0), 0u);
    // A sub-topic of "Commands", found by its title alone wherever it stands in the file.
    ClickText("Things");
    EXPECT_EQ(Entries().at(0),
              "Most commands are a verb and a thing:\n    take the key\n    open the door\n    put the "
              "prism in the cradle\n");
    EXPECT_TRUE(errors_.empty());
}

} // namespace
} // namespace Morvanel::UI::Controls::Manual
