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
        Testing::AddBubbleLooks(app_.GetHost().Resources());
        bubble_ = std::make_shared<Bubble>();
        book_->Children().Add(bubble_);
        // The book stands at (50, 40) on the surface; the text at (100, 200) in the book.
        book_->SetMargin({50, 40, 0, 0});
        book_->SetWidth(825);
        book_->SetHeight(600);
        book_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        book_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        text_->SetMargin({100, 200, 0, 0});
        book_->Children().Add(text_);
    }

    std::shared_ptr<toolkit::Grid> book_ = std::make_shared<toolkit::Grid>();
    std::shared_ptr<toolkit::StackPanel> text_ = std::make_shared<toolkit::StackPanel>();
    std::shared_ptr<Bubble> bubble_;
};

TEST_F(BubbleInSectionTest, APressOnAWordShowsItsDefinitionAndTheReleaseHidesIt) {
    DocSystem::LumoXmlElementCollection collection(
        "<TextBlock>The " + DocSystem::WordDef::ParseTextForWordDefs("lamp") + " glows</TextBlock>", 340);
    DocSystem::Section section(DocSystem::LayoutServices{&art_, bubble_.get(), book_.get()});
    section.Process(collection);
    const auto copy = section.BookCopy();
    text_->Children().Add(copy->HostGrid());
    app_.Show(book_);

    // On "lamp" (after "The ", 8 px a character).
    const toolkit::Point onWord{50 + 100 + 40, 40 + 200 + 5};
    app_.MouseMove(onWord);
    app_.MouseDown(onWord);
    ASSERT_TRUE(bubble_->IsVisible());
    EXPECT_EQ(bubble_->BubbleText().Text(), "A light kept burning.");
    // Pressed at (140, 205) in the book: above the pointer, left edge 38 px to its left.
    EXPECT_EQ(bubble_->Margin().Left, 140 - 38);
    EXPECT_EQ(bubble_->Margin().Top, 205 - (bubble_->BubbleRect().Height() + 24));
    EXPECT_EQ(bubble_->PathScaleY(), 1);

    app_.MouseUp(onWord);
    EXPECT_FALSE(bubble_->IsVisible());

    // Pressed again, then the mouse leaves the text: hidden as well.
    app_.MouseMove(onWord);
    app_.MouseDown(onWord);
    ASSERT_TRUE(bubble_->IsVisible());
    app_.MouseMove({onWord.X, onWord.Y + 200});
    EXPECT_FALSE(bubble_->IsVisible());
}

} // namespace
} // namespace Morvanel::UI::Controls::SpeechBubble
