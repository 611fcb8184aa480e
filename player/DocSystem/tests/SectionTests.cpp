#include "DocumentFixture.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::DocSystem::Testing {
namespace {

using ::testing::ElementsAre;

std::string Words(int count, const std::string& word) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + word + std::to_string(i % 10);
    return text;
}

std::vector<std::string> Texts(const std::vector<std::shared_ptr<Section>>& sections) {
    std::vector<std::string> texts;
    for (const auto& s : sections)
        texts.push_back(s->Text());
    return texts;
}

class SectionTest : public DocumentFixture {};

TEST_F(SectionTest, LinesAreFilledWordByWordUpToTheirWidth) {
    struct Case {
        const char* name;
        std::string markup;
        double limit;
        double charWidth;
    };
    const std::string text = Words(40, "lantern");
    const Case cases[] = {
        {"paragraph", "<paragraph>" + text + "</paragraph>", 340, MainCharWidth},
        {"text block", "<TextBlock>" + text + "</TextBlock>", 340, MainCharWidth},
        {"header", "<Header>" + text + "</Header>", 305, HeadlineCharWidth},
    };
    for (const Case& c : cases) {
        const auto sections = Layout(c.markup);
        ASSERT_GT(sections.size(), 3u) << c.name;
        std::string joined;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const std::string line = sections[i]->Text();
            EXPECT_LE(line.size() * c.charWidth, c.limit) << c.name << " line " << i;
            EXPECT_EQ(BookCopy(*sections[i]).Block().TextBlockElement()->TextWidth(),
                      line.size() * c.charWidth);
            if (i + 1 < sections.size()) {
                // The next line's first word did not fit any more; it starts without a leading space.
                const std::string next = sections[i + 1]->Text();
                EXPECT_NE(next.front(), ' ') << c.name;
                const std::size_t firstWord =
                    next.find(' ') == std::string::npos ? next.size() : next.find(' ') + 1;
                EXPECT_GT((line.size() + firstWord) * c.charWidth, c.limit) << c.name << " line " << i;
            }
            joined += line;
        }
        const std::string indent = std::string(c.name) == "paragraph" ? "    " : "";
        EXPECT_EQ(joined, indent + text) << c.name;
    }
}

// What a copy's visuals show: each element's kind, name and size, each text block's lines, fonts, runs
// and measures, and each grid's columns, depth first.
void Describe(const toolkit::Element& e, std::string& out) {
    out += "[" + e.Name() + " w" + std::to_string(e.Width()) + " h" + std::to_string(e.Height());
    if (const auto* text = dynamic_cast<const toolkit::TextBlock*>(&e)) {
        out += " text '" + text->Text() + "' " + std::to_string(text->TextWidth()) + "x" +
               std::to_string(text->TextHeight()) + " font " + std::to_string(text->Font().Size) + " align " +
               std::to_string(static_cast<int>(text->HorizontalAlignment())) + " margin " +
               std::to_string(text->Margin().Right);
        for (const auto& run : text->Inlines())
            out += " run '" + run->Text() + "'" + (run->Bold().value_or(false) ? "b" : "") +
                   (run->Italic().value_or(false) ? "i" : "");
    }
    if (const auto* grid = dynamic_cast<const toolkit::Grid*>(&e))
        for (const auto& column : grid->ColumnDefinitions())
            out += " column " + std::to_string(column.Value);
    for (std::size_t i = 0; i < e.VisualChildCount(); ++i)
        if (const toolkit::Element* child = e.VisualChild(i)) Describe(*child, out);
    out += "]";
}

std::string Described(const SectionTextBlock& copy) {
    std::string out;
    Describe(*copy.HostGrid(), out);
    for (const auto& spot : copy.WordDefs())
        out += " spot " + spot.ID + "@" + std::to_string(spot.PointBegin.X) + "," +
               std::to_string(spot.PointBegin.Y) + "-" + std::to_string(spot.PointEnd.X) + "," +
               std::to_string(spot.PointEnd.Y) + "'" + spot.Run->Text() + "'";
    return out;
}

// A history page lays a section out again from its record whenever it shows it: the copy is the layout
// the section was given when its markup was read, line for line, as the scroller copy made then shows.
TEST_F(SectionTest, ABookCopyLaidOutLaterIsTheLayoutTheMarkupGot) {
    const std::string markups[] = {
        "<paragraph>" + Words(40, "lantern") + "</paragraph>",
        "<Header>The Dark Lamp</Header><TextBlock>A <bold>bold <italic>and</italic></bold> plain</TextBlock>",
        "<TextBlock>The <WordDef ID=\"3\">lamp</WordDef> glows " + Words(30, "x") + " <WordDef ID=\"4\">" +
            Words(12, "keeper") + "</WordDef> end</TextBlock>",
        "<paragraph><Art ID=\"Left\"/>" + Words(40, "beacon") + "</paragraph>",
        "<paragraph>  <Art ID=\"Right\"/>" + Words(40, "tide") + "</paragraph>",
        "<TextBlock>Hall <Art ID=\"Centre\"/>Two</TextBlock><Header><Art ID=\"Left\"/>" + Words(20, "fog") +
            "</Header>",
        "<TextBlock>" + std::string(120, 'w') + " after</TextBlock>",
        "<paragraph></paragraph><paragraph>a<LineBreak/><LineBreak/>b</paragraph>",
    };
    for (const std::string& markup : markups) {
        const auto sections = Layout(markup);
        ASSERT_FALSE(sections.empty()) << markup;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            Section& section = *sections[i];
            const std::string firstLayout = Described(*section.Proxy().ScrollCopy());
            const auto held = section.HandOverScrollCopy(); // the story page takes it; the record stays
            const auto copy = section.BookCopy();
            std::string laidOut;
            for (const auto& block : copy->Blocks())
                laidOut += Described(*block);
            std::string first;
            // The scroller copies of the section and of the lines beside its art, in the same order.
            for (const auto& block :
                 *std::static_pointer_cast<const std::vector<std::shared_ptr<SectionTextBlock>>>(held))
                first += Described(*block);
            EXPECT_EQ(firstLayout, Described(copy->Block())) << markup << " #" << i;
            EXPECT_EQ(laidOut, first) << markup << " #" << i;
        }
    }
}

TEST_F(SectionTest, BothCopiesBreakAtTheSameWord) {
    for (const auto& section : Layout("<paragraph>" + Words(30, "harbour") + "</paragraph>")) {
        EXPECT_EQ(section->Proxy().ScrollCopy()->Text(), section->Text());
        EXPECT_NE(BookCopy(*section).HostGrid(), section->HostGridScroll());
        EXPECT_EQ(section->Height(), MainLineHeight);
    }
}

TEST_F(SectionTest, AParagraphThatGotNoTextLeavesNoIndentBehind) {
    // Empty paragraphs in a row once piled their indents up into one line wider than the page.
    std::string empties;
    for (int i = 0; i < 10; ++i)
        empties += "<paragraph>";
    EXPECT_THAT(Texts(Layout(empties + "Dark.</paragraph>")), ElementsAre("    Dark."));
    EXPECT_THAT(Texts(Layout("<paragraph><TextBlock>Lamp.</TextBlock>")), ElementsAre("Lamp."));
    EXPECT_THAT(Texts(Layout("<paragraph><Header>Quay</Header>")), ElementsAre("Quay"));
}

TEST_F(SectionTest, ParagraphsAreIndentedOnlyWithIndentsOn) {
    EXPECT_THAT(Texts(Layout("<paragraph>Dark.</paragraph><TextBlock>Lamp.</TextBlock>")),
                ElementsAre("    Dark.", "Lamp."));
    Settings::UseIndents = false;
    EXPECT_THAT(Texts(Layout("<paragraph>Dark.</paragraph>")), ElementsAre("Dark."));
}

TEST_F(SectionTest, SectionKindsByMarkup) {
    struct Case {
        std::string markup;
        std::vector<std::pair<SectionType, std::string>> expected;
    };
    using T = SectionType;
    const Case cases[] = {
        {"<TextBlock>One<LineBreak/><LineBreak/>Two</TextBlock>",
         {{T::Content, "One"}, {T::Content, " "}, {T::Content, "Two"}}},
        {"<TextBlock>Before<PageBreak/>After</TextBlock>",
         {{T::Content, "Before"}, {T::PageBreak, ""}, {T::Content, "After"}}},
        {"<prompt>&gt;</prompt>", {{T::Prompt, ">"}}},
        // A prompt is one line: a break inside it ends nothing (it once looped for ever).
        {"<prompt>&gt;<LineBreak/></prompt>", {{T::Prompt, ">"}}},
        {"<TopicList Character=\"Ida\"><Topic ID=\"ask\">Ask</Topic></TopicList>", {{T::TopicList, ""}}},
        {"<Art ID=\"Centre\"/><TextBlock>Below</TextBlock>", {{T::ArtOnly, ""}, {T::Content, "Below"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<SectionType, std::string>> got;
        for (const auto& s : Layout(c.markup))
            got.emplace_back(s->Type(), s->Text());
        EXPECT_EQ(got, c.expected) << c.markup;
    }
}

TEST_F(SectionTest, HeadlineIsNarrowerAndCentredWithARightMargin) {
    const auto sections = Layout("<Header>The Dark Lamp</Header><TextBlock>Text</TextBlock>");
    ASSERT_EQ(sections.size(), 2u);
    const auto& headline = *BookCopy(*sections[0]).Block().TextBlockElement();
    EXPECT_EQ(headline.Text(), "The Dark Lamp");
    EXPECT_EQ(headline.Font().Size, 20);
    EXPECT_EQ(headline.HorizontalAlignment(), toolkit::HorizontalAlignment::Center);
    EXPECT_EQ(headline.Margin(), toolkit::Thickness(0, 0, 35, 0));
    EXPECT_EQ(sections[0]->Height(), 25);
    // After the header the width is back at the page's.
    const auto& text = *BookCopy(*sections[1]).Block().TextBlockElement();
    EXPECT_EQ(text.Font().Size, 16);
    EXPECT_EQ(text.HorizontalAlignment(), toolkit::HorizontalAlignment::Stretch);

    Settings::CenterHeadline = false;
    const auto left = Layout("<Header>The Dark Lamp</Header>");
    EXPECT_EQ(BookCopy(*left[0]).Block().TextBlockElement()->HorizontalAlignment(),
              toolkit::HorizontalAlignment::Stretch);
}

// The line width comes from the section's own state each time: whatever a header, a picture or an
// unclosed tag did before, the same text afterwards breaks into the same lines as on a fresh page.
TEST_F(SectionTest, LineWidthNeverDriftsAfterHeadersAndPictures) {
    const std::string text = "<TextBlock>" + Words(40, "lantern") + "</TextBlock>";
    const auto fresh = Texts(Layout(text));
    const std::vector<std::vector<std::string>> before = {
        {"<Header>Hall <Art ID=\"Centre\"/>Two</Header>"},
        {"<Header>Hall <Art ID=\"Left\"/>" + Words(20, "beacon") + "</Header>"},
        {"<Header>Unclosed"},
        {"<TextBlock><Art ID=\"Left\"/>beside</TextBlock><Header>x</Header>"},
        {"<Header>a</Header>", "<Header>b</Header>", "<Header>c", "<Header>d"},
        {"<Art ID=\"Centre\"/><Header>a</Header>", "<Header>b<Art ID=\"Right\"/></Header>"},
    };
    for (const auto& batches : before) {
        std::vector<std::string> all = batches;
        all.push_back(text);
        const auto sections = LayoutBatches(all);
        std::vector<std::string> last;
        for (std::size_t i = sections.size() - fresh.size(); i < sections.size(); ++i)
            last.push_back(sections[i]->Text());
        EXPECT_EQ(last, fresh) << batches.front();
    }
    // Inside a header beside a picture the line is the column's width less the offset.
    for (const auto& section : Layout("<Header><Art ID=\"Left\"/>" + Words(30, "tide") + "</Header>")) {
        if (!BookCopy(*section).HostGrid()->ColumnDefinitions().empty()) {
            const auto& column =
                dynamic_cast<const toolkit::StackPanel&>(*BookCopy(*section).HostGrid()->Children()[0]);
            for (const auto& line : column.Children())
                EXPECT_LE(dynamic_cast<const toolkit::TextBlock&>(*line).TextWidth(), 240 - 35);
        }
    }
}

TEST_F(SectionTest, BoldOpenedTwiceAndClosedOnceStaysBold) {
    const auto sections = Layout("<TextBlock><bold><bold>a</bold> b</TextBlock>");
    ASSERT_EQ(sections.size(), 1u);
    const auto& runs = BookCopy(*sections[0]).Block().TextBlockElement()->Inlines();
    for (const auto& run : runs) {
        if (!run->Text().empty()) {
            EXPECT_EQ(run->Bold(), std::optional<bool>(true)) << run->Text();
        }
    }
}

TEST_F(SectionTest, TextStandsBesideLeftOrRightArtUntilTheArtsHeight) {
    struct Case {
        const char* id;
        int textColumn;
        double firstColumnWidth;
    };
    for (const Case& c : {Case{"Left", 1, 100}, Case{"Right", 0, 240}}) {
        const auto sections = Layout(std::string("<paragraph><Art ID=\"") + c.id + "\"/>" +
                                     Words(40, "beacon") + "</paragraph>");
        ASSERT_GE(sections.size(), 2u) << c.id;
        const Section& block = *sections[0];
        EXPECT_EQ(block.Type(), SectionType::Content);
        EXPECT_FALSE(block.IsEmpty());
        const toolkit::Grid& grid = *BookCopy(block).HostGrid();
        ASSERT_EQ(grid.ColumnDefinitions().size(), 2u);
        EXPECT_EQ(grid.ColumnDefinitions()[0].Value, c.firstColumnWidth) << c.id;
        const auto column = std::dynamic_pointer_cast<toolkit::StackPanel>(grid.Children()[0]);
        ASSERT_TRUE(column);
        EXPECT_EQ(column->GridColumn(), c.textColumn);
        EXPECT_EQ(column->Width(), 240);
        // Three lines of 20 px reach the picture's 60 px; the first one starts with the indent.
        ASSERT_EQ(column->Children().Count(), 3u) << c.id;
        const auto& first = dynamic_cast<const toolkit::TextBlock&>(*column->Children()[0]);
        EXPECT_EQ(first.Text().substr(0, 4), "    ");
        for (const auto& line : column->Children())
            EXPECT_LE(dynamic_cast<const toolkit::TextBlock&>(*line).TextWidth(), 240);
        EXPECT_EQ(block.Height(), 60);
        // The scroller copy has its own column with the same lines.
        const auto scrollColumn =
            std::dynamic_pointer_cast<toolkit::StackPanel>(block.HostGridScroll()->Children()[0]);
        ASSERT_TRUE(scrollColumn);
        EXPECT_EQ(scrollColumn->Children().Count(), 3u);
        // The text after the picture has the whole width again.
        EXPECT_GT(sections[1]->Text().size() * MainCharWidth, 240) << c.id;
    }
}

TEST_F(SectionTest, ArtInTheMiddleOfALineBeginsWithTheNextLine) {
    const auto sections =
        Layout("<TextBlock>Short text <Art ID=\"Left\"/>goes on " + Words(30, "tide") + "</TextBlock>");
    ASSERT_GE(sections.size(), 2u);
    EXPECT_EQ(sections[0]->Text().substr(0, 19), "Short text goes on ");
    EXPECT_TRUE(BookCopy(*sections[0]).HostGrid()->ColumnDefinitions().empty());
    EXPECT_EQ(BookCopy(*sections[1]).HostGrid()->ColumnDefinitions().size(), 2u);
}

TEST_F(SectionTest, ABlockBesideArtIsNeverLowerThanTheArt) {
    const auto sections = Layout("<TextBlock><Art ID=\"Left\"/>One line.</TextBlock>");
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->Height(), 60);
}

// A word wider than an empty line is broken at the limit instead of being refused for ever.
TEST_F(SectionTest, WordWiderThanAnEmptyLineIsBroken) {
    const std::string word(60, 'w');
    struct Case {
        std::string markup;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"<TextBlock>" + word + "</TextBlock>", {word.substr(0, 42), word.substr(42)}},
        {"<paragraph>" + word + " end</paragraph>", {"    " + word.substr(0, 38), word.substr(38) + " end"}},
        {"<TextBlock>short " + word + "</TextBlock>", {"short ", word.substr(0, 42), word.substr(42)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(Layout(c.markup)), c.lines) << c.markup;
}

TEST_F(SectionTest, ColumnNarrowerThanACharacterStillMovesOn) {
    // Beside a 338 px picture a line has 2 px: one character per line, then the full width below.
    const auto sections = Layout("<TextBlock><Art ID=\"Wide\"/>abcdefghij klm</TextBlock>");
    ASSERT_EQ(sections.size(), 2u);
    const auto column =
        std::dynamic_pointer_cast<toolkit::StackPanel>(BookCopy(*sections[0]).HostGrid()->Children()[0]);
    ASSERT_TRUE(column);
    std::string beside;
    for (const auto& line : column->Children())
        beside += dynamic_cast<const toolkit::TextBlock&>(*line).Text();
    EXPECT_EQ(beside, "abc");
    EXPECT_EQ(sections[1]->Text(), "defghij klm");
}

TEST_F(SectionTest, GlossaryWordsGetHotSpotsAndColouring) {
    const auto sections = Layout("<TextBlock>The <WordDef ID=\"3\">lamp</WordDef> glows</TextBlock>");
    ASSERT_EQ(sections.size(), 1u);
    for (const SectionTextBlock* copy :
         {&BookCopy(*sections[0]).Block(), sections[0]->Proxy().ScrollCopy().get()}) {
        ASSERT_EQ(copy->WordDefs().size(), 1u);
        const auto& spot = copy->WordDefs()[0];
        EXPECT_EQ(spot.ID, "3");
        EXPECT_EQ(spot.PointBegin, (toolkit::Point{4 * MainCharWidth, 0}));
        EXPECT_EQ(spot.PointEnd, (toolkit::Point{8 * MainCharWidth, MainLineHeight}));
        ASSERT_EQ(copy->WordDefRuns().size(), 1u);
        EXPECT_EQ(copy->WordDefRuns()[0]->Text(), "lamp");
    }
    const auto& run = BookCopy(*sections[0]).Block().WordDefRuns()[0];
    sections[0]->ShowWordDefs();
    ASSERT_TRUE(run->Foreground());
    EXPECT_EQ(run->Foreground()->SolidColor, toolkit::Color::FromUInt(0xFFC85037));
    EXPECT_EQ(sections[0]->Proxy().ScrollCopy()->WordDefRuns()[0]->Foreground()->SolidColor,
              toolkit::Color::FromUInt(0xFFC85037));
    sections[0]->HideWordDefs();
    EXPECT_EQ(run->Foreground(), nullptr); // it had no colour of its own
}

// A glossary phrase broken across lines is coloured on every line it stands on, and each line's hot
// spots are the words drawn there.
TEST_F(SectionTest, AGlossaryPhraseAcrossLinesIsColouredOnEveryLine) {
    const std::string phrase = Words(12, "keeper");
    const auto sections = Layout("<TextBlock>" + Words(30, "x") + " <WordDef ID=\"4\">" + phrase +
                                 "</WordDef> end</TextBlock>");
    std::string coloured;
    for (const auto& section : sections) {
        section->ShowWordDefs();
        const SectionTextBlock& copy = BookCopy(*section).Block();
        for (const auto& run : copy.TextBlockElement()->Inlines()) {
            const bool red =
                run->Foreground() && run->Foreground()->SolidColor == SectionTextBlock::WordDefColor;
            if (red) coloured += run->Text();
            const bool inPhrase = std::find(copy.WordDefRuns().begin(), copy.WordDefRuns().end(), run) !=
                                  copy.WordDefRuns().end();
            EXPECT_EQ(red, inPhrase) << run->Text();
        }
        for (const auto& spot : copy.WordDefs())
            EXPECT_LE(spot.PointEnd.X, copy.TextBlockElement()->TextWidth());
        section->HideWordDefs();
        for (const auto& run : copy.TextBlockElement()->Inlines())
            EXPECT_EQ(run->Foreground(), nullptr);
    }
    EXPECT_EQ(coloured, phrase);
}

// A paragraph, text block or header that begins inside a line starts a line of its own: its font
// would otherwise re-measure the words already on the line, which then overflow it and stand off
// their hot spots.
TEST_F(SectionTest, AFontRoleBeginsOnALineOfItsOwn) {
    struct Case {
        std::string markup;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"lead <WordDef ID=\"2\">lamp</WordDef><paragraph>more</paragraph>", {"lead lamp", "    more"}},
        {"<TextBlock>lead <WordDef ID=\"2\">lamp</WordDef><Header>Hall</Header>", {"lead lamp", "Hall"}},
        {"<Header>Hall <WordDef ID=\"2\">lamp</WordDef><TextBlock>more", {"Hall lamp", "more"}},
        {"lead <WordDef ID=\"2\">lamp</WordDef><TextBlock>" + Words(40, "w"), {"lead lamp"}},
    };
    for (const Case& c : cases) {
        const auto sections = Layout(c.markup);
        ASSERT_GE(sections.size(), c.lines.size()) << c.markup;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(sections[i]->Text(), c.lines[i]) << c.markup;
        const SectionTextBlock& copy = BookCopy(*sections[0]).Block();
        const toolkit::TextBlock& line = *copy.TextBlockElement();
        ASSERT_EQ(copy.WordDefs().size(), 1u) << c.markup;
        // The hot spot starts where "lamp" is drawn: after the line's other words in its own font.
        const toolkit::Font& font = line.Layout().Lines[0].Spans[0].SpanFont;
        const double before =
            app_.GetHost().Metrics().Advance(font, line.Text().substr(0, line.Text().find("lamp")));
        EXPECT_EQ(copy.WordDefs()[0].PointBegin.X, before) << c.markup;
        for (const auto& section : sections)
            EXPECT_LE(BookCopy(*section).Block().TextBlockElement()->TextWidth(), 340) << c.markup;
    }
}

// What a section shows: the text of every text block of its book-page visuals, in tree order.
void VisibleText(const toolkit::Element& element, std::string& text) {
    if (const auto* block = dynamic_cast<const toolkit::TextBlock*>(&element)) text += block->Text();
    for (std::size_t i = 0; i < element.VisualChildCount(); ++i)
        if (const toolkit::Element* child = element.VisualChild(i)) VisibleText(*child, text);
}

// A picture among the lines beside another waits for that block to end and then has its own block:
// no text is laid out into visuals that stand nowhere.
TEST_F(SectionTest, APictureBesideAnotherStartsABlockOfItsOwn) {
    for (const std::string second : {"Left", "Right", "Centre", "Wide"}) {
        const std::string words = Words(20, "tide");
        const auto sections = Layout("<TextBlock><Art ID=\"Left\"/>a<LineBreak/>  <Art ID=\"" + second +
                                     "\"/>" + words + "</TextBlock>");
        std::string shown;
        for (const auto& section : sections)
            VisibleText(*BookCopy(*section).HostGrid(), shown);
        EXPECT_EQ(shown, "a  " + words) << second;
        ASSERT_GE(sections.size(), 2u) << second;
        EXPECT_EQ(sections[0]->Height(), 60) << second;
    }
}

class RecordingBubble final : public DefinitionBubble {
public:
    void Show(const std::string& id, double x, double y) override {
        shown.push_back(id + "@" + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void Hide() override { ++hidden; }
    std::vector<std::string> shown;
    int hidden = 0;
};

TEST_F(SectionTest, PressingOnAGlossaryWordShowsTheBubbleAndReleasingHidesIt) {
    RecordingBubble bubble;
    LumoXmlElementCollection collection("<TextBlock>The <WordDef ID=\"7\">lamp</WordDef> glows</TextBlock>",
                                        340);
    Section section(LayoutServices{&art_, &bubble, nullptr});
    section.Process(collection);
    auto root = std::make_shared<toolkit::StackPanel>();
    root->Children().Add(BookCopy(section).HostGrid());
    app_.Show(root);

    app_.MouseMove({4, 5}); // on "The"
    app_.MouseDown({4, 5});
    EXPECT_TRUE(bubble.shown.empty());
    app_.MouseUp({4, 5});
    app_.MouseMove({40, 5}); // on "lamp"
    EXPECT_EQ(BookCopy(section).Block().TextBlockElement()->Cursor(), toolkit::Cursor::Hand);
    app_.MouseDown({40, 5});
    EXPECT_THAT(bubble.shown, ElementsAre("7@40,5"));
    const int hiddenBefore = bubble.hidden;
    app_.MouseUp({40, 5});
    EXPECT_EQ(bubble.hidden, hiddenBefore + 1);
}

} // namespace
} // namespace Morvanel::UI::DocSystem::Testing
