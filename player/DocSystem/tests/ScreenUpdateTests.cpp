/*
 * Checks how the channel texts of a story package become an ordered list of screen actions, and
 * how the headline, credits and time helpers rewrite their input. Update hands a package and a
 * context to UpdateScreen, and a test compares either the whole list or the text of one action
 * picked by index. Context describes a story that is running and ready, with one art passage and
 * one glossary word; a test that needs another state changes its own copy before the call. The art
 * table and the glossary are built once and shared as constants, so the tests do not depend on
 * their order.
 */
#include "DocSystem/Glossary.h"
#include "DocSystem/LumoXmlElementCollection.h"
#include "DocSystem/ScreenUpdate.h"

#include <gtest/gtest.h>

using namespace Morvanel::UI::DocSystem;
using Kinds = ScreenAction::Kinds;
using Actions = std::vector<ScreenAction>;
using namespace std::chrono_literals;
using StoryChannel = Morvanel::VM::OutputChannel;

namespace {

// Knows the single word "hall", which is why the expected texts below carry ID 0 at each tagged
// word. A capitalised "Hall" is matched too.
const Glossary& HallGlossary() {
    static const Glossary glossary = [] {
        Glossary g;
        g.Load(
            "<WordDefs><WordDef><Words><Word>hall</Word></Words><Description>A room.</Description></WordDef>"
            "</WordDefs>");
        return g;
    }();
    return glossary;
}

// Ties the passage "Once upon" to the art "gate". The table is static because Context hands out
// its address, which has to outlive the context.
const SpotArtTable& Art() {
    static const SpotArtTable table = [] {
        SpotArtTable t;
        t.Load(R"(<Arts><Art ID="gate" TextMatch="Once upon"/></Arts>)");
        return t;
    }();
    return table;
}

// Returned by value, so a test can change flags without touching another test. With IsStoryReady
// set, a prologue counts as a later one and its text is not shown; tests of the first prologue set
// the flag to false.
ScreenUpdateContext Context() {
    ScreenUpdateContext context;
    context.IsStoryMode = true;
    context.IsStoryReady = true;
    context.SpotArt = &Art();
    context.TagWordDefs = [](std::string_view text) { return HallGlossary().ParseTextForWordDefs(text); };
    return context;
}

// The default argument is evaluated at each call, so a call without a context gets a fresh one.
Actions Update(const StoryPackage& package, const ScreenUpdateContext& context = Context()) {
    return ScreenUpdate::UpdateScreen(package, context);
}

// Wait opens and Ready closes every full list expected below, even when the package yields nothing
// else. The first action that a channel yields therefore has index 1.
const ScreenAction Wait{Kinds::QueueWaitHide, ""};
const ScreenAction Ready{Kinds::StoryReady, ""};

TEST(ScreenUpdate, PromptOnlyPackage) {
    EXPECT_EQ(Update({{StoryChannel::Prompt, ">"}}),
              (Actions{Wait, {Kinds::Document, "<prompt>&gt;</prompt>"}, Ready}));
}

// The prompt channel is plain text: whatever markup it looks like, the prompt section shows it as it
// came, and nothing else is added to the document.
TEST(ScreenUpdate, PromptIsPlainText) {
    // All three characters come out as references, so none of them can open a tag or be taken for
    // the start of a reference.
    EXPECT_EQ(Update({{StoryChannel::Prompt, "<&>"}})[1].Text, "<prompt>&lt;&amp;&gt;</prompt>");
    for (const std::string_view prompt :
         {"x<pagebreak", "x<art ID=\"Centre\"", "a<b", "&amp; &lt;", "<header", "What now?>", "a>b<c>d"}) {
        const auto actions = Update({{StoryChannel::Prompt, std::string(prompt)}});
        // Stops before actions[1] is read from a list that is too short, and shows that a prompt
        // adds no transcript or log action.
        ASSERT_EQ(actions.size(), 3u) << prompt;
        // The section is read back with the parser instead of being compared as escaped text. The
        // prompt "&amp; &lt;" has to return as those same ten characters, which works only if its
        // ampersands were escaped as well.
        const LumoXmlElementCollection parsed(actions[1].Text, 340);
        std::vector<std::pair<LumoXml::OpCode, std::string>> elements;
        for (const auto& element : parsed.Elements())
            elements.emplace_back(element.OpCode, element.Data);
        using Op = LumoXml::OpCode;
        // Two tags give four elements because each tag is followed by its text: the prompt behind
        // the opening tag and an empty text behind the closing one.
        EXPECT_EQ(
            elements,
            (std::vector<std::pair<Op, std::string>>{
                {Op::PromptBegin, ""}, {Op::Text, std::string(prompt)}, {Op::PromptEnd, ""}, {Op::Text, ""}}))
            << prompt;
    }
}

// What the story prints on its filtered channels arrives escaped and stays text: a topic list, an
// empty one or a lone topic tag typed and echoed is handed on as the filter wrote it.
TEST(ScreenUpdate, EscapedTagsOnFilteredChannelsStayText) {
    for (const std::string_view echoed :
         {"&lt;TopicList Character=\"c\"&gt;&lt;Topic ID=\"ask\"&gt;Ask&lt;/Topic&gt;&lt;/TopicList&gt;",
          "&lt;TopicList/&gt;", "&lt;Topic&gt;", "&lt;CharacterList/&gt;"}) {
        // The Paragraph tags are real markup, while the echoed tag between the quotes consists of
        // references.
        const std::string main = "<Paragraph>\"" + std::string(echoed) + "\".</Paragraph>";
        // Main text yields its transcript before its document, so behind Wait the document has
        // index 2.
        EXPECT_EQ(Update({{StoryChannel::Main, main}})[2].Text, main) << echoed;
        auto context = Context();
        context.IsStoryReady = false;
        context.CreateNewPages = true;
        // The capitalised "<Paragraph>" does not count as the player's own paragraph, so a
        // lower-case pair is put round the whole text.
        EXPECT_EQ(Update({{StoryChannel::Prologue, main}}, context)[2].Text,
                  "<PrologueMode/><paragraph>" + main + "</paragraph><StoryMode/>")
            << echoed;
    }
}

// Only the story's own "~" (written with the filter off) cuts the main text: a printed one, which the
// filter writes as a reference, stays in its batch.
TEST(ScreenUpdate, PrintedTildeIsNoBatchMark) {
    // The one plain "~" makes two batches, each with a transcript and a document, and is itself
    // dropped. The log action comes once, after both, and holds the batches joined.
    EXPECT_EQ(
        Update({{StoryChannel::Main, "<Paragraph>\"ab&#126;cd\".</Paragraph>~<Paragraph>x</Paragraph>"}}),
        (Actions{Wait,
                 {Kinds::Transcript, "<Paragraph>\"ab&#126;cd\".</Paragraph>"},
                 {Kinds::Document, "<Paragraph>\"ab&#126;cd\".</Paragraph>"},
                 {Kinds::Transcript, "<Paragraph>x</Paragraph>"},
                 {Kinds::Document, "<Paragraph>x</Paragraph>"},
                 {Kinds::LogCommand, "<Paragraph>\"ab&#126;cd\".</Paragraph><Paragraph>x</Paragraph>"},
                 Ready}));
}

// Spot art and the glossary read tags only where the parser does: a passage or a word that stands in an
// attribute value gets nothing.
TEST(ScreenUpdate, PassesLeaveAttributesAlone) {
    // The attribute holds both the art passage and the glossary word, so one unchanged result
    // covers both passes.
    const std::string main = R"(<Paragraph><Span FontFamily="Once upon a hall">x</Span></Paragraph>)";
    EXPECT_EQ(Update({{StoryChannel::Main, main}})[2].Text, main);
}

TEST(ScreenUpdate, PromptDroppedOutsideStoryMode) {
    auto context = Context();
    context.IsStoryMode = false;
    EXPECT_EQ(Update({{StoryChannel::Prompt, ">"}}, context), (Actions{Wait, Ready}));
}

TEST(ScreenUpdate, EmptyAndUnreadChannelsAreAbsent) {
    // An empty main text does not even yield a log action, and the other five channels yield
    // nothing although they hold text.
    EXPECT_EQ(Update({{StoryChannel::Main, ""},
                      {StoryChannel::Score, "10"},
                      {StoryChannel::Help, "h"},
                      {StoryChannel::Map, "m"},
                      {StoryChannel::Progress, "p"},
                      {StoryChannel::Sound, "s"}}),
              (Actions{Wait, Ready}));
}

TEST(ScreenUpdate, ChannelsInTheFixedOrder) {
    // The entries start with the death text and end with the title, so the order expected below
    // cannot come from the order in which they are written here.
    const StoryPackage package{
        {StoryChannel::Death, "Dead."},     {StoryChannel::Prompt, ">"},
        {StoryChannel::Theme, "night"},     {StoryChannel::Main, "Text."},
        {StoryChannel::Hints, "a\nb"},      {StoryChannel::Conversation, "<TopicList>\n</TopicList>"},
        {StoryChannel::Time, "Noon"},       {StoryChannel::Credits, "By us"},
        {StoryChannel::Chapter, "One"},     {StoryChannel::Location, "Hall"},
        {StoryChannel::Title, "Vellamore"},
    };
    // Location and chapter share one header update, which follows both. Line feeds are gone from
    // the hints and the topic list. The conversation goes to transcript and document like main
    // text but is not logged, and the death text is wrapped for the document while its transcript
    // stays bare. The prompt comes last, below everything the package shows.
    EXPECT_EQ(Update(package), (Actions{Wait,
                                        {Kinds::StoryTitle, "Vellamore"},
                                        {Kinds::Location, "Hall"},
                                        {Kinds::Chapter, "One"},
                                        {Kinds::SetLocationAndChapter, ""},
                                        {Kinds::CreditsText, "By us"},
                                        {Kinds::Time, "Noon"},
                                        {Kinds::Transcript, "<TopicList></TopicList>"},
                                        {Kinds::Document, "<TopicList></TopicList>"},
                                        {Kinds::Hints, "ab"},
                                        {Kinds::Transcript, "Text."},
                                        {Kinds::Document, "Text."},
                                        {Kinds::LogCommand, "Text."},
                                        {Kinds::ThemeID, "night"},
                                        {Kinds::Transcript, "Dead."},
                                        {Kinds::Document, "<paragraph>Dead.</paragraph>"},
                                        {Kinds::Document, "<prompt>&gt;</prompt>"},
                                        Ready}));
}

TEST(ScreenUpdate, ChapterAloneUpdatesHeadersOnce) {
    // One of the two header texts is enough to cause the header update.
    EXPECT_EQ(Update({{StoryChannel::Chapter, "Two"}}),
              (Actions{Wait, {Kinds::Chapter, "Two"}, {Kinds::SetLocationAndChapter, ""}, Ready}));
}

TEST(ScreenUpdate, MainSplitsAtTildeIntoBatches) {
    // Cutting at each "~" gives "", "first", "", "second" and "". The empty pieces yield no
    // action, so leading, doubled and trailing marks do no more than separate.
    EXPECT_EQ(Update({{StoryChannel::Main, "~first~~second~"}}), (Actions{Wait,
                                                                          {Kinds::Transcript, "first"},
                                                                          {Kinds::Document, "first"},
                                                                          {Kinds::Transcript, "second"},
                                                                          {Kinds::Document, "second"},
                                                                          {Kinds::LogCommand, "firstsecond"},
                                                                          Ready}));
}

TEST(ScreenUpdate, MainGetsSpotArtThenHeadlineThenGlossary) {
    // The art tag goes in front of "Once upon". The bold run that opens the paragraph and ends at
    // a line break becomes a Header in front of the paragraph, and the LineBreak is used up. The
    // glossary then tags "Hall" inside the new header as well as "hall." in the text, where the
    // full stop falls inside the tag.
    const auto actions =
        Update({{StoryChannel::Main,
                 "<Paragraph><Bold>Great Hall</Bold><LineBreak/>Once upon a hall.</Paragraph>"}});
    EXPECT_EQ(actions[2].Text, R"(<Header>Great <WordDef ID="0">Hall</WordDef></Header><Paragraph>)"
                               R"(<Art ID="gate" />Once upon a <WordDef ID="0">hall.</WordDef></Paragraph>)");
}

TEST(ScreenUpdate, DeathKeepsItsOwnParagraph) {
    // The text already opens with the lower-case tag, so no second pair is put round it.
    EXPECT_EQ(Update({{StoryChannel::Death, "<paragraph>Gone</paragraph>"}})[2].Text,
              "<paragraph>Gone</paragraph>");
    // The engine filter's capitalised tag is not a player paragraph.
    EXPECT_EQ(Update({{StoryChannel::Death, "<Paragraph>Gone</Paragraph>"}})[2].Text,
              "<paragraph><Paragraph>Gone</Paragraph></paragraph>");
}

TEST(ScreenUpdate, FirstPrologueIsWrappedTaggedAndClosed) {
    auto context = Context();
    context.IsStoryMode = false;
    context.IsStoryReady = false;
    // With CreateNewPages not set, the page break, column and image page tags follow the return to
    // story mode. The art and glossary passes work on prologue text too.
    const std::string shown = "<PrologueMode/><paragraph><Paragraph><Art ID=\"gate\" />Once upon a "
                              "<WordDef ID=\"0\">hall</WordDef></Paragraph></paragraph>"
                              "<StoryMode/><FullPageBreak/><ColumnScroll/><AddImagePage/>";
    // Transcript and document receive the same decorated text, and a prologue is not logged. The
    // prompt is shown although the context starts outside story mode, where
    // PromptDroppedOutsideStoryMode loses it: here a first prologue in the same package has
    // already asked for story mode.
    EXPECT_EQ(Update({{StoryChannel::Prologue, "<Paragraph>Once upon a hall</Paragraph>"},
                      {StoryChannel::Prompt, ">"}},
                     context),
              (Actions{Wait,
                       {Kinds::GameModeStory, ""},
                       {Kinds::Transcript, shown},
                       {Kinds::Document, shown},
                       {Kinds::Document, "<prompt>&gt;</prompt>"},
                       Ready}));
}

TEST(ScreenUpdate, PrologueWithNewPagesEndsInStoryMode) {
    auto context = Context();
    context.IsStoryReady = false;
    context.CreateNewPages = true;
    // CreateNewPages leaves out the three page tags after StoryMode. The text brings its own
    // lower-case paragraph and is not wrapped again.
    EXPECT_EQ(Update({{StoryChannel::Prologue, "<paragraph>x</paragraph>"}}, context)[2].Text,
              "<PrologueMode/><paragraph>x</paragraph><StoryMode/>");
}

TEST(ScreenUpdate, LaterPrologueOnlySetsTheMode) {
    // The story is already ready, so the text "again" reaches neither transcript nor document.
    EXPECT_EQ(Update({{StoryChannel::Prologue, "again"}}),
              (Actions{Wait, {Kinds::GameModeStory, ""}, Ready}));
}

TEST(ScreenUpdate, ProfileLines) {
    auto context = Context();
    context.Profile = true;
    // Fixed durations keep the expected lines exact: 1500 ms prints with seven decimals, while 2 s
    // has no fraction and prints none.
    context.ReturnFromVM = 1500ms;
    context.SinceCommand = 2s;
    // The VM time appears once at the start. The elapsed time stands both before the main text and
    // after its log action, still ahead of the prompt. These lines are documents only, so they
    // stay out of the transcript and the log.
    EXPECT_EQ(Update({{StoryChannel::Main, "m"}, {StoryChannel::Prompt, ">"}}, context),
              (Actions{Wait,
                       {Kinds::Document, "<paragraph>Elapsed VM Time: 00:00:01.5000000</paragraph>"},
                       {Kinds::Document, "<paragraph>Elapsed Time: 00:00:02</paragraph>"},
                       {Kinds::Transcript, "m"},
                       {Kinds::Document, "m"},
                       {Kinds::LogCommand, "m"},
                       {Kinds::Document, "<paragraph>Elapsed Time: 00:00:02</paragraph>"},
                       {Kinds::Document, "<prompt>&gt;</prompt>"},
                       Ready}));
}

// Where no headline is expected, rewritten repeats markup unchanged.
struct HeadlineCase {
    const char* name;
    const char* markup;
    const char* rewritten;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HeadlineCase. A failure then shows the case's name instead of the raw bytes of the struct.
void PrintTo(const HeadlineCase& c, std::ostream* os) {
    *os << c.name;
}

class Headline : public testing::TestWithParam<HeadlineCase> {};

TEST_P(Headline, Rewrite) {
    EXPECT_EQ(ScreenUpdate::RewriteHeadline(GetParam().markup), GetParam().rewritten);
}

// A match needs a bold run right behind the opening Paragraph tag and a LineBreak right behind the
// end of that run. In "<Bold>A</Bold> b" the text after the run rules it out, and the search must
// not stretch to a later "</Bold><LineBreak/>". Other formatting may stand inside the name, but a
// LineBreak or a line feed may not. Tag case counts, so lower-case tags are left alone. The case
// names become test names, so they have to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Headline,
    testing::Values(
        HeadlineCase{"room_name", "<Paragraph><Bold>Hall</Bold><LineBreak/>Dark.</Paragraph>",
                     "<Header>Hall</Header><Paragraph>Dark.</Paragraph>"},
        // A headline ends at its line: a paragraph that opens with a bold date is no room name.
        HeadlineCase{"bold_opening_of_another_paragraph_stays",
                     "<Paragraph><Bold>A</Bold> b</Paragraph><Paragraph><Bold>C</Bold><LineBreak/>d",
                     "<Paragraph><Bold>A</Bold> b</Paragraph><Header>C</Header><Paragraph>d"},
        HeadlineCase{"not_across_a_line_break", "<Paragraph><Bold>A<LineBreak/>b</Bold><LineBreak/>",
                     "<Paragraph><Bold>A<LineBreak/>b</Bold><LineBreak/>"},
        HeadlineCase{"only_the_opening_bold_run", "<Paragraph><Bold>A</Bold> b <Bold>c</Bold><LineBreak/>",
                     "<Paragraph><Bold>A</Bold> b <Bold>c</Bold><LineBreak/>"},
        HeadlineCase{"formatting_inside_the_name",
                     "<Paragraph><Bold>The <Italic>Lamp</Italic> Room</Bold><LineBreak/>x",
                     "<Header>The <Italic>Lamp</Italic> Room</Header><Paragraph>x"},
        HeadlineCase{"shortest_run_each_time",
                     "<Paragraph><Bold>A</Bold><LineBreak/><Paragraph><Bold>B</Bold><LineBreak/>",
                     "<Header>A</Header><Paragraph><Header>B</Header><Paragraph>"},
        HeadlineCase{"no_bold_end_before_line_break", "<Paragraph><Bold>A</Bold> b<LineBreak/>",
                     "<Paragraph><Bold>A</Bold> b<LineBreak/>"},
        HeadlineCase{"dot_stops_at_line_feed", "<Paragraph><Bold>A\nB</Bold><LineBreak/>",
                     "<Paragraph><Bold>A\nB</Bold><LineBreak/>"},
        HeadlineCase{"dot_takes_carriage_return", "<Paragraph><Bold>A\rB</Bold><LineBreak/>",
                     "<Header>A\rB</Header><Paragraph>"},
        HeadlineCase{"with_case", "<paragraph><bold>A</bold><linebreak/>",
                     "<paragraph><bold>A</bold><linebreak/>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenUpdate, CleanCredits) {
    // The character reference is decoded, and each later line loses at most two leading blanks:
    // two blanks become none, three leave one, and a single one goes as well.
    EXPECT_EQ(ScreenUpdate::CleanCredits("&#169; 2026 Us\n  two\n   three\n one\nfour"),
              "\u00A9 2026 Us\ntwo\n three\none\nfour");
}

TEST(ScreenUpdate, TimeText) {
    // The form is hours, minutes and seconds, with a fraction only when it is not zero. The
    // fraction counts units of 100 ns in seven digits, so 123 ms is 1230000 units and a single
    // unit prints as .0000001. From 24 hours on, the days stand in front with a dot: 26 h is one
    // day and 2 h, hence "1.02".
    EXPECT_EQ(ScreenUpdate::TimeText(0ns), "00:00:00");
    EXPECT_EQ(ScreenUpdate::TimeText(123ms), "00:00:00.1230000");
    EXPECT_EQ(ScreenUpdate::TimeText(59min + 59s + 100ns), "00:59:59.0000001");
    EXPECT_EQ(ScreenUpdate::TimeText(26h + 3min + 4s), "1.02:03:04");
}

} // namespace
