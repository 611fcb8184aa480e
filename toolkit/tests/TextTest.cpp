/*
 * Checks text measuring and line layout against the headless backend's fixed character widths,
 * which let each expected number be worked out by hand. Most tests use a block that is never
 * placed in a tree and ask it for width, height or lines straight after a change, so measuring
 * must not depend on a layout pass. The others show the block in an app and compare the result of
 * layout, or the text held by the backend's node, with those measurements. At size 10 a regular
 * character is 5 wide, a bold one 5.5, and a line is 13 high.
 */
#include "toolkit/core/Grid.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

using namespace toolkit;
using headless::HeadlessApp;

namespace {

Font Georgia(double size, bool bold = false, bool italic = false) {
    return Font{"Georgia", size, bold, italic};
}

// Appends a word to the current run and refuses it when the block gets wider than the limit, the way
// a line is filled: measured at once, without a layout pass between words.
bool AddWord(TextBlock& block, Run& run, const std::string& word, double limit) {
    // A copy, taken before the run changes, because a refused word has to leave the run exactly as
    // it was.
    const std::string before = run.Text();
    run.SetText(before + word);
    // A width equal to the limit is accepted. The word's trailing space counts too, so a word can
    // be refused for its space alone.
    if (block.TextWidth() > limit) {
        run.SetText(before);
        return false;
    }
    return true;
}

} // namespace

TEST(TextMeasure, HeadlessMetricsAreTheDocumentedOnes) {
    headless::HeadlessBackend m;
    // Four characters at half the size give 4 * 5 = 20, the space included; in bold each is a
    // tenth wider, giving 22.
    EXPECT_DOUBLE_EQ(m.Advance(Georgia(10), "abc "), 20);
    EXPECT_DOUBLE_EQ(m.Advance(Georgia(10, true), "abc "), 22);
    EXPECT_DOUBLE_EQ(m.Advance(Georgia(10), "\xC3\xA9t\xC3\xA9"), 15); // three characters in five bytes
    EXPECT_DOUBLE_EQ(m.LineHeight(Georgia(13)), 17);
    EXPECT_DOUBLE_EQ(m.LineHeight(Georgia(17)), 22);
}

TEST(TextMeasure, ARunGrowsWordByWordAndIsSetBackWhenAWordIsRefused) {
    HeadlessApp app;
    TextBlock block; // never placed: measuring needs no layout
    block.SetFont(Georgia(10));
    RunPtr run = block.AddRun("");
    struct Step {
        const char* Word;
        bool Accepted;
        double Width;
    };
    // With a limit of 100, "more " would take 90 to 115 and is refused, then "x " fits exactly at
    // 100, and "y" would make 105. The width after a refusal equals the one before it, which shows
    // that the run was put back.
    const Step steps[] = {{"Hello ", true, 30}, {"world ", true, 60}, {"again ", true, 90},
                          {"more ", false, 90}, {"x ", true, 100},    {"y", false, 100}};
    for (const Step& s : steps) {
        EXPECT_EQ(AddWord(block, *run, s.Word, 100), s.Accepted) << s.Word;
        EXPECT_DOUBLE_EQ(block.TextWidth(), s.Width) << s.Word;
        EXPECT_DOUBLE_EQ(block.TextHeight(), 13) << s.Word;
    }
    EXPECT_EQ(run->Text(), "Hello world again x ");
}

TEST(TextMeasure, WidthCountsEveryRunWithItsWeightAndTrailingSpaces) {
    HeadlessApp app;
    TextBlock block;
    block.SetFont(Georgia(10));
    block.AddRun("plain  ");
    RunPtr bold = block.AddRun("bold ");
    bold->SetBold(true);
    RunPtr italic = block.AddRun("it");
    italic->SetItalic(true);
    // "plain  " counts seven characters with both its spaces, "bold " five at 5.5, and "it" two at
    // the regular width: 35 + 27.5 + 10 = 72.5.
    EXPECT_DOUBLE_EQ(block.TextWidth(), 7 * 5 + 5 * 5.5 + 2 * 5);
    ASSERT_EQ(block.Layout().Lines.size(), 1u);
    const auto& spans = block.Layout().Lines[0].Spans;
    // Each run keeps a span of its own because their fonts differ, even on a shared line.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_TRUE(spans[1].SpanFont.Bold);
    EXPECT_TRUE(spans[2].SpanFont.Italic);
}

TEST(TextMeasure, EmptyBlocksLineBreaksAndLineHeights) {
    HeadlessApp app;
    TextBlock block;
    block.SetFont(Georgia(17));
    EXPECT_DOUBLE_EQ(block.TextWidth(), 0);
    EXPECT_DOUBLE_EQ(block.TextHeight(), 0);
    block.AddRun("");
    // A run without text makes no line, so it adds no height.
    EXPECT_DOUBLE_EQ(block.TextHeight(), 0);
    block.SetText("ab\ncdef");
    EXPECT_EQ(block.Layout().Lines.size(), 2u);
    // The block is as wide as its widest line, "cdef", at 8.5 a character; the line break itself
    // has no width.
    EXPECT_DOUBLE_EQ(block.TextWidth(), 4 * 8.5);
    EXPECT_DOUBLE_EQ(block.TextHeight(), 44);
    block.SetFontSize(13);
    // Two lines of 17 instead of two of 22: the earlier measurement must be dropped when the font
    // size changes.
    EXPECT_DOUBLE_EQ(block.TextHeight(), 34);
}

TEST(TextMeasure, WrapsBetweenWordsAtTheBlockWidth) {
    HeadlessApp app;
    TextBlock block("one two three four");
    block.SetFont(Georgia(10));
    block.SetTextWrapping(TextWrapping::Wrap);
    block.SetWidth(50);
    const auto& lines = block.Layout().Lines;
    // Ten characters fit in 50. "one two three" would need 65, so the line breaks after "two", and
    // "three four" fills the second line exactly.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Spans[0].Text, "one two ");
    EXPECT_DOUBLE_EQ(lines[0].Width, 35); // the space at the break hangs
    EXPECT_EQ(lines[1].Spans[0].Text, "three four");
    EXPECT_DOUBLE_EQ(lines[1].Y, 13);
    EXPECT_DOUBLE_EQ(block.TextHeight(), 26);

    // A word longer than a line stands alone.
    block.SetText("abcdefghijklmno xy");
    // Fifteen characters need 75, more than the 50 allowed. The word is not split, so the text is
    // wider than the block's set width, and "xy" goes to the next line.
    EXPECT_EQ(block.Layout().Lines.size(), 2u);
    EXPECT_DOUBLE_EQ(block.TextWidth(), 75);
}

TEST(TextMeasure, WrappedHeightAtAGivenWidthAsTheBubbleAndHintsNeedIt) {
    HeadlessApp app({600, 600});
    auto root = std::make_shared<StackPanel>();
    auto text = std::make_shared<TextBlock>("a definition that needs two lines at this width");
    text->SetName("text");
    text->SetFont(Georgia(10));
    text->SetTextWrapping(TextWrapping::Wrap);
    // 135 holds 27 characters, exactly the length of "a definition that needs two"; the remaining
    // 19 go on the second line.
    text->SetWidth(135);
    root->Children().Add(text);
    // Measured before the block is shown, to prove that a caller can learn the wrapped height in
    // advance and layout will agree with it.
    const double before = text->TextHeight();
    app.Show(root);
    EXPECT_DOUBLE_EQ(text->ActualHeight(), before);
    EXPECT_DOUBLE_EQ(before, 2 * 13);
    EXPECT_DOUBLE_EQ(app.BoundsOf("text").Width, 135);
}

TEST(TextMeasure, AlignmentPlacesLinesInTheBoxAndTheDrawnTextIsTheMeasuredText) {
    HeadlessApp app({200, 100});
    auto root = std::make_shared<Grid>();
    auto text = std::make_shared<TextBlock>("centred");
    text->SetFont(Georgia(10));
    text->SetTextAlignment(TextAlignment::Center);
    text->SetVerticalAlignment(VerticalAlignment::Top);
    root->Children().Add(text);
    app.Show(root);
    const auto* node = app.Backend().FindNode(text->Id());
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->Text.Lines.size(), 1u);
    // Seven characters are 35 wide, which leaves 165 over, half of it on the left: 82.5. The
    // node's box still spans the full 200; the line is placed inside it.
    EXPECT_DOUBLE_EQ(node->Text.Lines[0].X, (200 - 35) / 2.0);
    EXPECT_DOUBLE_EQ(node->Text.Lines[0].Width, 35);
    EXPECT_DOUBLE_EQ(node->Text.Lines[0].Height, 13);
    EXPECT_EQ(node->Bounds, (Rect{0, 0, 200, 13}));
}

// A text changed while a collapsed ancestor keeps it out of the layout is drawn, once shown, placed in
// its box as any other (a page's footer renumbered on a page that is not on view).
TEST(TextMeasure, TextChangedWhileHiddenIsAlignedInItsBoxOnceShown) {
    struct Case {
        TextAlignment Alignment;
        double X; // of the line "changed!" (40 wide) in the 200 px box
    };
    // "changed!" is 40 wide, so it starts at (200 - 40) / 2 = 80 or at 200 - 40 = 160. Left at the
    // place of "first", 25 wide, it would start at 87.5 or 175.
    for (const Case& c : {Case{TextAlignment::Center, 80}, Case{TextAlignment::Right, 160}}) {
        HeadlessApp app({200, 100});
        auto root = std::make_shared<Grid>();
        auto page = std::make_shared<Grid>();
        auto text = std::make_shared<TextBlock>("first");
        text->SetFont(Georgia(10));
        text->SetTextAlignment(c.Alignment);
        text->SetVerticalAlignment(VerticalAlignment::Top);
        page->Children().Add(text);
        root->Children().Add(page);
        app.Show(root);
        page->SetVisibility(Visibility::Collapsed);
        // Turns run both after the collapse and after the text change, so the new text is taken up
        // while the block has no part in layout. Aligning it is then left to the turn that shows
        // the page.
        app.RunPending();
        text->SetText("changed!");
        app.RunPending();
        page->SetVisibility(Visibility::Visible);
        app.RunPending();
        const auto* node = app.Backend().FindNode(text->Id());
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->Text.Lines.size(), 1u);
        EXPECT_EQ(node->Text.Lines[0].Spans.at(0).Text, "changed!");
        EXPECT_DOUBLE_EQ(node->Text.Lines[0].X, c.X) << static_cast<int>(c.Alignment);
        EXPECT_EQ(node->Bounds, (Rect{0, 0, 200, 13}));
    }
}

TEST(TextMeasure, RunForegroundIsReadBackAndUnsetRunsTakeTheBlockColour) {
    HeadlessApp app;
    TextBlock block;
    block.SetForeground(SolidBrush(Color::FromUInt(0xFF333333)));
    RunPtr a = block.AddRun("a");
    RunPtr b = block.AddRun("b");
    const BrushPtr glossary = SolidBrush(Color::FromUInt(0xFFC85037));
    b->SetForeground(glossary);
    // An unset run reports null and not the block's brush; the colour is filled in when the lines
    // are laid out, as the first span shows.
    EXPECT_EQ(a->Foreground(), nullptr);
    EXPECT_EQ(b->Foreground(), glossary);
    const auto& spans = block.Layout().Lines.at(0).Spans;
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].Foreground, Color::FromUInt(0xFF333333));
    EXPECT_EQ(spans[1].Foreground, Color::FromUInt(0xFFC85037));
    b->SetForeground(nullptr);
    // With the colour gone the two runs look alike and are joined into one span. The lines are
    // fetched again because the earlier reference belongs to the layout before the change.
    EXPECT_EQ(block.Layout().Lines.at(0).Spans.size(), 1u);
}

TEST(TextMeasure, ARunBelongsToOneBlock) {
    HeadlessApp app;
    TextBlock first, second;
    RunPtr run = first.AddRun("x");
    // A run that is already in a block is refused, so it has to be removed from the first before
    // the second can take it. The local pointer keeps it alive between the two.
    EXPECT_THROW(second.AddRun(run), std::invalid_argument);
    first.RemoveRun(*run);
    EXPECT_NO_THROW(second.AddRun(run));
    // Editing the run after the move changes the second block's text, so the run now counts as
    // part of its new owner.
    run->SetText("xyz");
    EXPECT_EQ(second.Text(), "xyz");
}
