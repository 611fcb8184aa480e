// The bubble under the story text's glossary hot spots: a press on a word shows its definition at
// the pointer, in the book's coordinates; the release on the word, right under the bubble's pointer,
// hides it again.
#include "Controls/SpeechBubble/Bubble.h"

#include "BubbleLooks.h"

#include "DocSystem/WordDef.h"
#include "DocSystem/tests/DocumentFixture.h"
#include "toolkit/core/StackPanel.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls::SpeechBubble {
namespace {

class BubbleInSectionTest : public DocSystem::Testing::DocumentFixture {
protected:
    BubbleInSectionTest() {
        DocSystem::WordDef::SetReader([] {
            pugi::xml_document document;
            document.load_string(R"(<WordDefs><WordDef><Words><Word>lamp</Word></Words>
                <Description>A light kept burning.</Description></WordDef></WordDefs>)");
            return document;
        });
        DocSystem::WordDef::InitWordDefs();
        Testing::AddBubbleLooks(app.GetHost().Resources());
        bubble = std::make_shared<Bubble>();
        book->Children().Add(bubble);
        // The book stands at (50, 40) on the surface; the text at (100, 200) in the book.
        book->SetMargin({50, 40, 0, 0});
        book->SetWidth(825);
        book->SetHeight(600);
        book->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        book->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        text->SetMargin({100, 200, 0, 0});
        book->Children().Add(text);
    }

    std::shared_ptr<toolkit::Grid> book = std::make_shared<toolkit::Grid>();
    std::shared_ptr<toolkit::StackPanel> text = std::make_shared<toolkit::StackPanel>();
    std::shared_ptr<Bubble> bubble;
};

TEST_F(BubbleInSectionTest, APressOnAWordShowsItsDefinitionAndTheReleaseHidesIt) {
    DocSystem::LumoXmlElementCollection collection(
        "<TextBlock>The " + DocSystem::WordDef::ParseTextForWordDefs("lamp") + " glows</TextBlock>", 340);
    DocSystem::Section section(DocSystem::LayoutServices{&art, bubble.get(), book.get()});
    section.Process(collection);
    text->Children().Add(section.HostGrid());
    app.Show(book);

    // On "lamp" (after "The ", 8 px a character).
    const toolkit::Point onWord{50 + 100 + 40, 40 + 200 + 5};
    app.MouseMove(onWord);
    app.MouseDown(onWord);
    ASSERT_TRUE(bubble->IsVisible());
    EXPECT_EQ(bubble->BubbleText().Text(), "A light kept burning.");
    // Pressed at (140, 205) in the book: above the pointer, left edge 38 px to its left.
    EXPECT_EQ(bubble->Margin().Left, 140 - 38);
    EXPECT_EQ(bubble->Margin().Top, 205 - (bubble->BubbleRect().Height() + 24));
    EXPECT_EQ(bubble->PathScaleY(), 1);

    app.MouseUp(onWord);
    EXPECT_FALSE(bubble->IsVisible());

    // Pressed again, then the mouse leaves the text: hidden as well.
    app.MouseMove(onWord);
    app.MouseDown(onWord);
    ASSERT_TRUE(bubble->IsVisible());
    app.MouseMove({onWord.X, onWord.Y + 200});
    EXPECT_FALSE(bubble->IsVisible());
}

} // namespace
} // namespace Morvanel::UI::Controls::SpeechBubble
