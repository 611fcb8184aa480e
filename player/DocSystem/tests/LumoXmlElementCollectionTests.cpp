/*
 * Checks the parser that turns markup into a flat list of elements. Most tests are rows in tables:
 * the markup is parsed, the elements are written out as one line of names and data, and that line
 * is compared with the expected one. In these lines the element of a tag is followed as a rule by
 * a Text element, which is empty when the next tag comes at once. The last tests use the
 * collection directly, for the state handed from batch to batch, for taking elements from the
 * front and for reading attributes.
 */
#include "DocSystem/LumoXmlElementCollection.h"

#include <gtest/gtest.h>

#include <array>

using namespace Morvanel::UI::DocSystem;
using Op = LumoXml::OpCode;

namespace {

constexpr double PageWidth = 340;

// Indexed by the numeric value of the op code, so the order must be that of the enum. Moving a
// value in the enum without moving its name here gives wrong names with no error, while a value
// past the end makes at() throw.
constexpr std::array<const char*, 28> Names{
    "Text",           "BoldOn",       "BoldOff",        "ItalicOn",    "ItalicOff",     "Image",
    "ParagraphBegin", "ParagraphEnd", "TopicList",      "PageBreak",   "FullPageBreak", "HeaderBegin",
    "HeaderEnd",      "PromptBegin",  "PromptEnd",      "ColumnFlip",  "ColumnScroll",  "AddImagePage",
    "WordDefOn",      "WordDefOff",   "PrologueMode",   "StoryMode",   "LineBreak",     "Art",
    "SpanBegin",      "SpanEnd",      "TextBlockBegin", "TextBlockEnd"};

// "Name" or "Name(data)" per element, space separated; topics as [ID=Text].
std::string Describe(const LumoXmlElementCollection& collection) {
    std::string text;
    for (const auto& element : collection.Elements()) {
        if (!text.empty()) text += ' ';
        text += Names.at(static_cast<std::size_t>(element.OpCode));
        // Text gets its brackets even when empty, so an empty element can be seen as "Text()".
        // Other elements show them only when they hold data, so a plain "Art" means that no ID was
        // read.
        if (element.OpCode == Op::Text || !element.Data.empty()) text += "(" + element.Data + ")";
        for (const auto& topic : element.Topics)
            text += "[" + topic.ID + "=" + topic.Text + "]";
    }
    return text;
}

std::string Parse(std::string_view markup) {
    return Describe(LumoXmlElementCollection(markup, PageWidth));
}

// One row: the markup to parse and the line that Describe should give for it.
struct Case {
    const char* name;
    const char* markup;
    const char* elements;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds the test's name from this, so the names in a table must be unique and free of
// spaces and punctuation.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// One test body for all the tables. Each table is instantiated under its own prefix, which keeps
// equal row names apart.
class TagTable : public testing::TestWithParam<Case> {};

TEST_P(TagTable, ParsesToElements) {
    EXPECT_EQ(Parse(GetParam().markup), GetParam().elements) << GetParam().markup;
}

// Tag names are read in any case but attribute names are not, so a lower-case id leaves Art
// without data. Whether a self-closing form counts depends on the tag: a page break means the same
// in all three forms, while a self-closing bold or paragraph adds no element of its own. An
// unknown tag disappears but the text after it stays.
INSTANTIATE_TEST_SUITE_P(
    Tags, TagTable,
    testing::Values(
        Case{"bold_any_case", "<bold>a<BOLD>b<BoLd>c</Bold>",
             "BoldOn Text(a) BoldOn Text(b) BoldOn Text(c) BoldOff Text()"},
        Case{"italic", "<italic>i</italic>", "ItalicOn Text(i) ItalicOff Text()"},
        Case{"span_attributes_not_read", "<span FontFamily=\"Courier\">x</span>",
             "SpanBegin Text(x) SpanEnd Text()"},
        Case{"self_closing_bold_adds_nothing", "<bold/>x", "Text(x)"},
        Case{"page_break_three_forms", "<pagebreak><PageBreak/><pagebreak />",
             "PageBreak Text() PageBreak Text() PageBreak Text()"},
        Case{"full_page_break", "<FullPageBreak/>", "FullPageBreak Text()"},
        Case{"image_forms", "<image><image/>", "Image Text() Image Text()"},
        Case{"art_with_id_space_before_slash", "<Art ID=\"map1\" />", "Art(map1) Text()"},
        Case{"art_without_attributes", "<art/>", "Art Text()"},
        Case{"art_lower_case_attribute_is_not_id", "<art id=\"map1\"/>", "Art Text()"},
        Case{"header", "<Header>Hall</Header>", "HeaderBegin Text(Hall) HeaderEnd Text()"},
        Case{"prompt", "<prompt>&gt;</prompt>", "PromptBegin Text(>) PromptEnd Text()"},
        Case{"worddef", "<WordDef ID=\"12\">lamp</WordDef>", "WordDefOn(12) Text(lamp) WordDefOff Text()"},
        Case{"modes", "<PrologueMode/><storymode>", "PrologueMode Text() StoryMode Text()"},
        Case{"ignored_layout_tags", "<ColumnFlip/><ColumnScroll><AddImagePage/>",
             "ColumnFlip Text() ColumnScroll Text() AddImagePage Text()"},
        Case{"line_break", "a<LineBreak/>b", "Text(a) LineBreak Text(b)"},
        Case{"text_block", "<TextBlock><Italic>&gt;look</Italic></TextBlock>",
             "TextBlockBegin Text() ItalicOn Text(>look) ItalicOff Text() TextBlockEnd Text()"},
        Case{"empty_paragraph_stays", "<paragraph></paragraph>", "ParagraphBegin Text() ParagraphEnd Text()"},
        Case{"unknown_tag_keeps_its_text", "<blink>x</blink>y", "Text(x) Text(y)"},
        Case{"no_self_closing_paragraph", "<paragraph/>x", "Text(x)"},
        Case{"characterlist_only_self_closing", "<characterlist>x<CharacterList/>",
             "Text(x) TopicList Text()"}),
    CaseName);

// A "<" counts as text when another "<" or the end of the markup comes before any ">", and the
// piece becomes a Text element of its own. References are decoded in a single pass, so "&amp;lt;"
// shows as "&lt;" and is not decoded again. References other than those for the two brackets, the
// ampersand and the tilde stay as written. A tab does not end the tag name, so the art tag with a
// tab is an unknown tag.
INSTANTIATE_TEST_SUITE_P(
    Text, TagTable,
    testing::Values(
        Case{"text_before_first_tag_shown", "shown<bold>too", "Text(shown) BoldOn Text(too)"},
        Case{"text_before_first_tag_keeps_gt", "a>b<bold>", "Text(a>b) BoldOn Text()"},
        Case{"stray_gt_keeps_rest", "<bold>a>b>c", "BoldOn Text(a>b>c)"},
        Case{"lt_without_gt_is_text", "x<bold", "Text(x) Text(<bold)"},
        Case{"end_tag_follows_the_content_flag", "</paragraph>x</TextBlock>y",
             "Text(x) TextBlockEnd Text(y)"},
        Case{"lt_without_gt_keeps_stretch", "<bold>a<kept text<italic>b",
             "BoldOn Text(a) Text(<kept text) ItalicOn Text(b)"},
        Case{"escapes", "<paragraph>&lt;a&gt; &amp; b", "ParagraphBegin Text(<a> & b)"},
        Case{"amp_then_lt_shows_amp_lt", "<paragraph>&amp;lt;", "ParagraphBegin Text(&lt;)"},
        Case{"tilde_reference", "<paragraph>a&#126;b&amp;#126;", "ParagraphBegin Text(a~b&#126;)"},
        Case{"each_reference_read_once", "<paragraph>&amp;amp;&amp;gt;&lt;&amp;",
             "ParagraphBegin Text(&amp;&gt;<&)"},
        Case{"lone_ampersand_stays", "<paragraph>a & b &c", "ParagraphBegin Text(a & b &c)"},
        Case{"other_entities_stay", "<paragraph>&#169; &quot;", "ParagraphBegin Text(&#169; &quot;)"},
        Case{"only_space_separates_attributes", "<art\tID=\"x\"/>", "Text()"},
        Case{"surrounding_white_space_trimmed", "< bold >x", "BoldOn Text(x)"}, Case{"empty_text", "", ""}),
    CaseName);

// A list is gathered while it is open and becomes one element, with its topics inside, at the
// closing tag. Text between the topics therefore comes out before the list: "Say:" and "or"
// precede it in the row with two topics. A list that is never closed gives no element. Each new
// piece of text in a topic replaces the one before, so "one", a bold tag and "two" leave the topic
// text "two".
INSTANTIATE_TEST_SUITE_P(
    Topics, TagTable,
    testing::Values(
        Case{"plain", "<TopicList Character=\"c\"><Topic ID=\"ask\">Ask</Topic></TopicList>",
             "Text() Text() TopicList(c)[ask=Ask] Text()"},
        // Escaped brackets are text on every channel, so a topic list typed and echoed is no topic list.
        Case{"escaped_is_text",
             "&lt;TopicList Character=\"c\"&gt;&lt;Topic ID=\"ask\"&gt;Ask&lt;/Topic&gt;&lt;/TopicList&gt;",
             "Text(<TopicList Character=\"c\"><Topic ID=\"ask\">Ask</Topic></TopicList>)"},
        Case{
            "text_between_topics_before_list",
            "<TopicList Character=\"c\">Say:<Topic ID=\"a\">A</Topic>or<Topic ID=\"b\">B</Topic></TopicList>",
            "Text(Say:) Text(or) Text() TopicList(c)[a=A][b=B] Text()"},
        Case{"last_text_part_wins", "<TopicList><Topic ID=\"a\">one<bold>two</Topic></TopicList>",
             "Text() BoldOn Text() TopicList[a=two] Text()"},
        Case{"line_break_inside_list_adds_nothing", "<TopicList><LineBreak/></TopicList><LineBreak/>",
             "Text() Text() TopicList Text() LineBreak Text()"},
        Case{"unclosed_list_lost", "<TopicList Character=\"c\"><Topic ID=\"a\">A</Topic>", "Text() Text()"},
        Case{"topic_outside_list_dropped", "<Topic ID=\"a\">A</Topic>x", "Text(x)"},
        Case{"close_without_open_ignored", "</TopicList></Topic>x", "Text() Text(x)"},
        Case{"self_closing_discards_open_list",
             "<TopicList Character=\"c\"><Topic ID=\"a\">A</Topic><TopicList/></TopicList>",
             "Text() Text() TopicList Text() Text()"},
        Case{"pair_in_pending_topic_dropped",
             "<TopicList><Topic ID=\"a\"><paragraph>Ask</paragraph></Topic></TopicList>",
             "Text() Text() TopicList[a=] Text()"},
        Case{"character_attribute_case_sensitive", "<TopicList character=\"c\"></TopicList>",
             "Text() TopicList Text()"},
        Case{"escaped_open_without_gt_unchanged", "<paragraph>&lt;TopicList Character=\"c\"",
             "ParagraphBegin Text(<TopicList Character=\"c\")"}),
    CaseName);

// Attributes that cannot be read cost the tag its data but not its place: with an unquoted value
// or a repeated name the Art element still appears, only without an ID.
INSTANTIATE_TEST_SUITE_P(
    Attributes, TagTable,
    testing::Values(Case{"entities_in_values_decoded", "<art ID=\"a&lt;b\"/>", "Art(a<b) Text()"},
                    Case{"ampersand_in_value", "<art ID=\"a&amp;b\"/>", "Art(a&b) Text()"},
                    Case{"single_quotes", "<art ID='x'/>", "Art(x) Text()"},
                    Case{"unquoted_value_reads_empty", "<art ID=x/>y", "Art Text(y)"},
                    Case{"repeated_name_reads_empty", "<art ID=\"a\" ID=\"b\"/>y", "Art Text(y)"},
                    Case{"other_attributes_ignored", "<worddef Kind=\"x\" ID=\"7\">w",
                         "WordDefOn(7) Text(w)"}),
    CaseName);

// Escaped plain text comes out of the parser exactly as it went in, whatever markup it looks like.
TEST(LumoXmlElementCollection, EscapedTextReadsBackExactly) {
    // Several of these already look escaped. "&amp;" has to come back as those five characters and
    // not as a single ampersand, which works only if Escape also escapes the ampersands it finds.
    for (const std::string_view text :
         {"say &lt;b&gt; & <i>", "x<pagebreak", "x<art ID=\"Centre\"", "a<b", "a>b>c", "&amp;", "&&;<<>>",
          "<TopicList Character=\"c\">", "&lt;Topic ID=\"a\"&gt;", "</paragraph>", "  <", ">", "ab~cd",
          "&#126;"}) {
        EXPECT_EQ(Parse("<paragraph>" + LumoXml::Escape(text) + "</paragraph>"),
                  "ParagraphBegin Text(" + std::string(text) + ") ParagraphEnd Text()")
            << text;
        // Unescape alone must undo Escape too, without the parser around it.
        EXPECT_EQ(LumoXml::Unescape(LumoXml::Escape(text)), text);
    }
}

// With no batch before it, a collection takes both widths from the page width and starts with no
// content mode, no glossary word and no art.
TEST(LumoXmlElementCollection, FirstBatchState) {
    const LumoXmlElementCollection first("<bold>x", PageWidth);
    EXPECT_EQ(first.PageWidth, 340);
    EXPECT_EQ(first.MaxWidth, 340);
    EXPECT_EQ(first.ContentMode, ContentMode::None);
    EXPECT_FALSE(first.IsWordDefMode);
    EXPECT_EQ(first.WordDefID, "");
    EXPECT_FALSE(first.ArtRegister.has_value());
}

TEST(LumoXmlElementCollection, HandsStateToNextBatchButNotTheFormat) {
    LumoXmlElementCollection first("<italic>open", PageWidth);
    // Every field is set to something other than its starting value, so the checks below can tell
    // a value that was handed on from one that was merely reset.
    first.MaxWidth = 305;
    first.ContentMode = ContentMode::Prologue;
    first.IsWordDefMode = true;
    first.WordDefID = "4";
    first.TextFormat.SetIsItalic(true);
    first.ArtRegister = ArtRegister{"a", 10, 20};

    // Built from the batch before, this takes over the content mode and the open glossary word
    // together with the elements not yet consumed. Line width, text format and art start afresh.
    const LumoXmlElementCollection second("<bold>x", first);
    EXPECT_EQ(second.PageWidth, 340);
    EXPECT_EQ(second.MaxWidth, 340); // a line width left by the batch before does not carry
    EXPECT_EQ(second.ContentMode, ContentMode::Prologue);
    EXPECT_TRUE(second.IsWordDefMode);
    EXPECT_EQ(second.WordDefID, "4");
    EXPECT_FALSE(second.TextFormat.IsItalic());
    EXPECT_FALSE(second.ArtRegister.has_value());
    // Leftover elements come first and leave the previous collection empty.
    EXPECT_EQ(Describe(second), "ItalicOn Text(open) BoldOn Text(x)");
    // The elements are moved and not copied; otherwise the same text could be laid out twice.
    EXPECT_TRUE(first.Empty());
}

TEST(LumoXmlElementCollection, ConsumedFromTheFrontWithPutBack) {
    LumoXmlElementCollection collection("<bold>a", PageWidth);
    const auto bold = collection.TakeFront();
    EXPECT_EQ(bold.OpCode, Op::BoldOn);
    // An element put back goes in front of what is left, so it is the next one taken. Here the
    // indent lands before the "a" that followed the bold tag.
    collection.PutBack({Op::Text, "    ", {}});
    EXPECT_EQ(Describe(collection), "Text(    ) Text(a)");
}

// The argument is what follows the tag name, and it may still end in the slash of a self-closing
// tag, which is not taken for an attribute. Both kinds of quotes work and a value may contain
// spaces.
TEST(LumoXmlElementCollection, GetAttributes) {
    const auto attributes = LumoXmlElementCollection::GetAttributes(" ID=\"a\" Character='b c' /");
    EXPECT_EQ(attributes, (std::map<std::string, std::string>{{"Character", "b c"}, {"ID", "a"}}));
    EXPECT_TRUE(LumoXmlElementCollection::GetAttributes("/").empty());
    EXPECT_TRUE(LumoXmlElementCollection::GetAttributes("  ").empty());
    // A missing attribute reads as an empty string, so a caller cannot tell it from one that is
    // there but empty.
    EXPECT_EQ(LumoXmlElementCollection::GetAttribute("ID", "Other=\"x\""), "");
    EXPECT_EQ(LumoXmlElementCollection::GetAttribute("ID", "ID=\"&amp;\""), "&");
}

} // namespace
