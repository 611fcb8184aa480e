/*
 * Checks what an OutputBuffer hands over for one turn: text, style changes and channel switches go
 * in, and Flush returns a package that maps channels to their text. The markup cases describe
 * their input as a list of steps, which Run replays on a new buffer before MainAfter flushes it
 * and reads the Main entry. The separate tests cover state that outlives a single call, such as
 * the open paragraph, the styles in force, the selected channel and the quote direction. The last
 * part fills a buffer piece by piece until it refuses more, then checks that the next turn starts
 * from zero.
 */
#include "OutputBuffer.h"
#include "VMException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

using namespace Morvanel::VM;

namespace {

// Makes results comparable with plain literals. A code unit of 0x80 or above becomes one "?", so a
// no-break space shows up as "?" in an expected string, and two different non-ASCII characters
// can't be told apart.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t ch : text)
        out += ch < 0x80 ? static_cast<char>(ch) : '?';
    return out;
}

// The step through unsigned char keeps a byte above 0x7F from being sign-extended where char is
// signed: 0xE9 becomes 0x00E9, not 0xFFE9.
std::u16string Widen(std::string_view text) {
    std::u16string out;
    for (const char ch : text)
        out += static_cast<char16_t>(static_cast<unsigned char>(ch));
    return out;
}

// Style and Select give each kind of step its own type in the variant, so a list of steps can mix
// them with bare string literals, which become the std::string alternative.
struct Style {
    OutputStyle value;
};
struct Select {
    OutputChannel value;
};
using Step = std::variant<std::string, Style, Select>;

// A step holds one alternative at a time, so one of the three tests matches and the steps reach
// the buffer strictly in list order.
void Run(OutputBuffer& buffer, const std::vector<Step>& steps) {
    for (const auto& step : steps) {
        if (const auto* text = std::get_if<std::string>(&step)) buffer.Write(Widen(*text));
        if (const auto* style = std::get_if<Style>(&step)) buffer.SetStyle(style->value);
        if (const auto* select = std::get_if<Select>(&step)) buffer.SetChannel(select->value);
    }
}

// The flush ends the paragraph and closes open styles, so expected strings carry closing tags that
// no step asked for. A missing Main entry is reported as "<absent>", which keeps it distinct from
// an entry with empty text.
std::string MainAfter(const std::vector<Step>& steps) {
    OutputBuffer buffer;
    Run(buffer, steps);
    auto package = buffer.Flush();
    auto found = package.find(OutputChannel::Main);
    return found == package.end() ? "<absent>" : Narrow(found->second);
}

// Roman ends bold and italic but leaves the pitch alone; Variable is what ends Fixed.
const Style Roman{OutputStyle::Roman}, Bold{OutputStyle::Bold}, Italic{OutputStyle::Italic},
    Fixed{OutputStyle::Fixed}, Variable{OutputStyle::Variable};

// The name becomes the last part of the test's name, so it must be unique in the suite and made of
// letters, digits or underscores.
struct FilterCase {
    const char* name;
    std::vector<Step> steps;
    std::string main;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FilterCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkupFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(MarkupFilter, WritesTagsForMain) {
    EXPECT_EQ(MainAfter(GetParam().steps), GetParam().main);
}

// Tags nest in a fixed order whatever the order of the calls: fixed pitch outside, then italic,
// then bold. Asking for italic while bold is on therefore closes bold, opens italic and reopens
// bold, giving "<Bold>b</Bold><Italic><Bold>i</Bold></Italic>". Line feeds are held back until a
// character follows: in "a\n\n\nb" the first would be a break, the second turns it into a
// paragraph end and the third adds nothing, while the feed in "a\n" is dropped by the flush.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupFilter,
    testing::Values(
        FilterCase{"LineFeedIsLineBreak", {"a\nb"}, "<Paragraph>a<LineBreak/>b</Paragraph>"},
        FilterCase{
            "TwoLineFeedsEndParagraph", {"a\n\nb"}, "<Paragraph>a</Paragraph><Paragraph>b</Paragraph>"},
        FilterCase{"ThreeLineFeedsAsTwo", {"a\n\n\nb"}, "<Paragraph>a</Paragraph><Paragraph>b</Paragraph>"},
        FilterCase{"LeadingLineFeedsDropped", {"\n\n\na"}, "<Paragraph>a</Paragraph>"},
        FilterCase{"OnlyLineFeedsGiveNoEntry", {"\n\n\n"}, "<absent>"},
        FilterCase{"TrailingBreakNotWritten", {"a\n"}, "<Paragraph>a</Paragraph>"},
        FilterCase{"ReservedCharactersEscaped", {"<&>"}, "<Paragraph>&lt;&amp;&gt;</Paragraph>"},
        // The story's batch mark is a "~" written with the filter off: one it prints is escaped.
        FilterCase{"TildeEscaped", {"ab~cd~"}, "<Paragraph>ab&#126;cd&#126;</Paragraph>"},
        FilterCase{"DefaultQuotesArePlain", {"say \"hi\" 'x'"}, "<Paragraph>say \"hi\" 'x'</Paragraph>"},
        FilterCase{"BoldThenItalicNestsBoldInside",
                   {"", Bold, "b", Italic, "i", Roman},
                   "<Paragraph><Bold>b</Bold><Italic><Bold>i</Bold></Italic></Paragraph>"},
        FilterCase{"ItalicWithoutBold",
                   {"x", Italic, "i", Roman, "r"},
                   "<Paragraph>x<Italic>i</Italic>r</Paragraph>"},
        FilterCase{"BoldTwiceWritesOnce", {"x", Bold, Bold, "b"}, "<Paragraph>x<Bold>b</Bold></Paragraph>"},
        FilterCase{"ItalicTwiceWritesOnce",
                   {"x", Italic, Italic, "i"},
                   "<Paragraph>x<Italic>i</Italic></Paragraph>"},
        FilterCase{"FixedThenVariable",
                   {"x", Fixed, "f", Variable, "v"},
                   "<Paragraph>x<Span FontFamily=\"Courier New\">f</Span>v</Paragraph>"},
        FilterCase{"VariableWhileVariableDoesNothing", {"x", Variable, "v"}, "<Paragraph>xv</Paragraph>"},
        FilterCase{
            "FixedReopensInnerStylesInOrder",
            {"x", Bold, "b", Fixed, "f"},
            "<Paragraph>x<Bold>b</Bold><Span FontFamily=\"Courier New\"><Bold>f</Bold></Span></Paragraph>"},
        FilterCase{"RomanKeepsFixedPitch",
                   {"x", Fixed, Bold, "f", Roman, "g"},
                   "<Paragraph>x<Span FontFamily=\"Courier New\"><Bold>f</Bold>g</Span></Paragraph>"},
        FilterCase{"StyleBeforeParagraphWritesOnOpen", {Bold, "b"}, "<Paragraph><Bold>b</Bold></Paragraph>"},
        FilterCase{
            "StylesReopenInEveryParagraph",
            {Fixed, Italic, Bold, "a\n\nb"},
            "<Paragraph><Span FontFamily=\"Courier New\"><Italic><Bold>a</Bold></Italic></Span></Paragraph>"
            "<Paragraph><Span FontFamily=\"Courier New\"><Italic><Bold>b</Bold></Italic></Span></Paragraph>"},
        FilterCase{"UnknownStyleIgnored",
                   {"x", Style{static_cast<OutputStyle>(9)}, "y"},
                   "<Paragraph>xy</Paragraph>"},
        FilterCase{"StyleOnOtherChannelIgnored",
                   {Select{OutputChannel::Location}, Bold, Select{OutputChannel::Main}, "m"},
                   "<Paragraph>m</Paragraph>"},
        FilterCase{"MainKeepsTextAcrossSwitches",
                   {"a", Select{OutputChannel::Location}, "l", Select{OutputChannel::Main},
                    Select{OutputChannel::Main}, "b"},
                   "<Paragraph>ab</Paragraph>"},
        // The style tag goes out at once; the pending break waits for the next character.
        FilterCase{"BreakPendingAcrossStyleChange",
                   {"a\n", Bold, "b"},
                   "<Paragraph>a<Bold><LineBreak/>b</Bold></Paragraph>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Location gets no markup: brackets, line feeds, quotes and the tilde arrive as written, with no
// paragraph tags around them.
TEST(OutputBuffer, OtherChannelsHoldPlainText) {
    OutputBuffer buffer;
    buffer.SetChannel(OutputChannel::Location);
    buffer.Write(u"<a & b>\n\n\"q\"~");
    auto package = buffer.Flush();
    ASSERT_EQ(package.size(), 1u);
    EXPECT_EQ(Narrow(package.at(OutputChannel::Location)), "<a & b>\n\n\"q\"~");
}

// Turning the filter off removes more than the escapes: the bold call leaves no tag, both line
// feeds stay, and the flush adds no closing tags.
TEST(OutputBuffer, FilterOffWritesMainPlain) {
    OutputBuffer buffer;
    buffer.SetFilterEnabled(false);
    buffer.SetStyle(OutputStyle::Bold);
    buffer.Write(u"a<\n\nb~");
    EXPECT_EQ(Narrow(buffer.Flush().at(OutputChannel::Main)), "a<\n\nb~");
}

// The left and right quote tags are the same text by default, so the choice between them can't be
// seen until they are replaced with distinct letters.
TEST(OutputBuffer, ReplacedQuoteTagsFollowPrecedingCharacter) {
    OutputBuffer buffer;
    buffer.FilterTags().Set(OutputFilterTags::LeftDoubleQuote, u"L");
    buffer.FilterTags().Set(OutputFilterTags::RightDoubleQuote, u"R");
    buffer.FilterTags().Set(OutputFilterTags::LeftSingleQuote, u"l");
    buffer.FilterTags().Set(OutputFilterTags::RightSingleQuote, u"r");
    // A quote opens after white space, at the start of a line and after a line break; closes after text.
    buffer.Write(u"\"a\" b\"\t\"c\n\"d'\n\n'e' \u00a0'");
    // The "?" is the no-break space after Narrow. The quote behind it comes out as "l", so that
    // character counts as white space and the next quote opens.
    EXPECT_EQ(Narrow(buffer.Flush().at(OutputChannel::Main)),
              "<Paragraph>LaR bR\tLc<LineBreak/>Ldr</Paragraph><Paragraph>ler ?l</Paragraph>");
}

// A quote doesn't count as the preceding character for the next one. In the input the second quote
// still sees the start of the line and opens like the first, giving "LL"; after "x" the third
// closes, and so does the one behind the ampersand.
TEST(OutputBuffer, QuotesLeaveQuoteStateAlone) {
    OutputBuffer buffer;
    buffer.FilterTags().Set(OutputFilterTags::LeftDoubleQuote, u"L");
    buffer.FilterTags().Set(OutputFilterTags::RightDoubleQuote, u"R");
    buffer.Write(u"\"\"x\"&\"");
    EXPECT_EQ(Narrow(buffer.Flush().at(OutputChannel::Main)), "<Paragraph>LLxR&amp;R</Paragraph>");
}

// The null has to be refused before the table is touched, since the old line break must still be
// readable afterwards. The cast gives the null the type of a UTF-16 string pointer.
TEST(OutputBuffer, NullTagRefusedAndOldKept) {
    OutputFilterTags tags;
    EXPECT_THROW(tags.Set(OutputFilterTags::LineBreak, static_cast<const char16_t*>(nullptr)),
                 ArgumentNullError);
    EXPECT_EQ(Narrow(tags[OutputFilterTags::LineBreak]), "<LineBreak/>");
}

TEST(OutputBuffer, DefaultTags) {
    const OutputFilterTags tags;
    const std::vector<std::pair<OutputFilterTags::Tag, std::string>> expected = {
        {OutputFilterTags::StartParagraph, "<Paragraph>"},
        {OutputFilterTags::EndParagraph, "</Paragraph>"},
        {OutputFilterTags::LineBreak, "<LineBreak/>"},
        {OutputFilterTags::LeftAngleBracket, "&lt;"},
        {OutputFilterTags::RightAngleBracket, "&gt;"},
        {OutputFilterTags::Ampersand, "&amp;"},
        {OutputFilterTags::LeftDoubleQuote, "\""},
        {OutputFilterTags::RightDoubleQuote, "\""},
        {OutputFilterTags::LeftSingleQuote, "'"},
        {OutputFilterTags::RightSingleQuote, "'"},
        {OutputFilterTags::StartFixedPitch, "<Span FontFamily=\"Courier New\">"},
        {OutputFilterTags::EndFixedPitch, "</Span>"},
        {OutputFilterTags::StartItalicType, "<Italic>"},
        {OutputFilterTags::EndItalicType, "</Italic>"},
        {OutputFilterTags::StartBoldType, "<Bold>"},
        {OutputFilterTags::EndBoldType, "</Bold>"},
        {OutputFilterTags::Tilde, "&#126;"},
    };
    // Ties the table to the enum: a tag added to OutputFilterTags fails here until its default
    // text is listed. The assertion ends the test before the loop compares an incomplete table.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(OutputFilterTags::TagCount));
    for (const auto& [tag, text] : expected)
        EXPECT_EQ(Narrow(tags[tag]), text) << tag;
}

// Text is dropped on entering a channel, not on leaving it. The second switch to Location discards
// "first", and the repeated selection isn't a switch, so "!" joins "second". Main is selected in
// between but never written to, so it gets no entry.
TEST(OutputBuffer, SwitchingToChannelEmptiesItButNotMain) {
    OutputBuffer buffer;
    buffer.SetChannel(OutputChannel::Location);
    buffer.Write(u"first");
    buffer.SetChannel(OutputChannel::Main);
    buffer.SetChannel(OutputChannel::Location);
    buffer.Write(u"second");
    buffer.SetChannel(OutputChannel::Location); // selecting the current channel again keeps its text
    buffer.Write(u"!");
    auto package = buffer.Flush();
    EXPECT_EQ(Narrow(package.at(OutputChannel::Location)), "second!");
    EXPECT_EQ(package.count(OutputChannel::Main), 0u);
}

TEST(OutputBuffer, FlushOmitsEmptyChannelsAndStartsFresh) {
    OutputBuffer buffer;
    buffer.SetChannel(OutputChannel::Death);
    buffer.Write(u"d");
    buffer.SetChannel(OutputChannel::Score);
    buffer.Write(u"1");
    buffer.SetChannel(OutputChannel::Main);
    buffer.Write(u"m");
    auto first = buffer.Flush();
    std::vector<OutputChannel> keys;
    for (const auto& entry : first)
        keys.push_back(entry.first);
    // The channels were filled as Death, Score, Main, yet the package lists them as Main, Score,
    // Death, so its order doesn't depend on the order of writing.
    EXPECT_EQ(keys, (std::vector{OutputChannel::Main, OutputChannel::Score, OutputChannel::Death}));
    EXPECT_TRUE(buffer.Flush().empty());
    EXPECT_EQ(buffer.Channel(), OutputChannel::Main);
}

// Bold is set before any paragraph is open, so it is only remembered. The first flush delivers
// Location alone and must not reset it; the second delivers Main text and does, which leaves "n"
// plain.
TEST(OutputBuffer, FlushClosesStylesOnlyWhenMainHasText) {
    OutputBuffer buffer;
    buffer.SetStyle(OutputStyle::Bold);
    buffer.SetChannel(OutputChannel::Location);
    buffer.Write(u"l");
    buffer.Flush(); // Main empty: bold stays in force
    buffer.SetChannel(OutputChannel::Main);
    buffer.Write(u"m");
    EXPECT_EQ(Narrow(buffer.Flush().at(OutputChannel::Main)), "<Paragraph><Bold>m</Bold></Paragraph>");
    buffer.Write(u"n"); // the flush with text turned the styles off
    EXPECT_EQ(Narrow(buffer.Flush().at(OutputChannel::Main)), "<Paragraph>n</Paragraph>");
}

// Prologue and Main share one paragraph and one set of styles. The tags opened in Prologue aren't
// repeated in Main, and the flush puts the closing tags in Main, so neither entry is balanced
// alone: joined in that order they read "<Paragraph><Italic>pm</Italic></Paragraph>".
TEST(OutputBuffer, PrologueIsLeftOpenAndSharesParagraph) {
    OutputBuffer buffer;
    buffer.SetChannel(OutputChannel::Prologue);
    buffer.SetStyle(OutputStyle::Italic);
    buffer.Write(u"p");
    buffer.SetChannel(OutputChannel::Main);
    buffer.Write(u"m");
    auto package = buffer.Flush();
    EXPECT_EQ(Narrow(package.at(OutputChannel::Prologue)), "<Paragraph><Italic>p");
    EXPECT_EQ(Narrow(package.at(OutputChannel::Main)), "m</Italic></Paragraph>");
}

// With no Main text the closing tag is written nowhere, but the paragraph still counts as ended,
// so "q" gets a start tag of its own. The flush keeps the selected channel: "q" lands in Prologue
// without another SetChannel.
TEST(OutputBuffer, FlushEndsParagraphEvenWithoutMainText) {
    OutputBuffer buffer;
    buffer.SetChannel(OutputChannel::Prologue);
    buffer.Write(u"p");
    EXPECT_EQ(Narrow(buffer.Flush().at(OutputChannel::Prologue)), "<Paragraph>p");
    buffer.Write(u"q"); // a new turn opens a new paragraph
    EXPECT_EQ(Narrow(buffer.Flush().at(OutputChannel::Prologue)), "<Paragraph>q");
}

// Channel numbers run from 1 to 17. The refused values sit just below, just above and at the top
// of the unsigned range, where a signed comparison would see -1. A refusal leaves the current
// channel as it was.
TEST(OutputBuffer, ChannelOutsideRangeIsFault) {
    OutputBuffer buffer;
    for (const std::uint32_t number : {0u, 18u, 0xFFFFFFFFu})
        EXPECT_THROW(buffer.SetChannel(number), VMException);
    EXPECT_EQ(buffer.Channel(), OutputChannel::Main);
    buffer.SetChannel(17);
    EXPECT_EQ(buffer.Channel(), OutputChannel::Death);
}

TEST(OutputBuffer, Latin1AndSixteenBitText) {
    OutputBuffer buffer;
    buffer.WriteLatin1("caf\xE9");
    buffer.Write(u'\x263A');
    // Compared as UTF-16 and not through Narrow, which would turn both characters into "?" and
    // hide a wrong conversion.
    EXPECT_EQ(buffer.Flush().at(OutputChannel::Main), u"<Paragraph>caf\u00E9\u263A</Paragraph>");
}

// Last is the same channel as Death, number 17. The number after it has no name and gives an empty
// string, not a fault.
TEST(OutputBuffer, ChannelNames) {
    EXPECT_EQ(OutputChannelName(OutputChannel::Main), "Main");
    EXPECT_EQ(OutputChannelName(OutputChannel::Conversation), "Conversation");
    EXPECT_EQ(OutputChannelName(OutputChannel::Last), "Death");
    EXPECT_EQ(OutputChannelName(static_cast<OutputChannel>(18)), "");
}

// ---- the bound on one turn's text ----

constexpr std::size_t MaxText = OutputBuffer::MAX_TURN_TEXT;

// Adds pieces until the bound refuses one (at most twice the bound's worth); answers how many went in.
std::size_t FillUntilRefused(OutputBuffer& buffer,
                             const std::function<void(OutputBuffer&, std::size_t)>& piece,
                             std::string& fault) {
    // Declared outside the try block so that it survives the throw. It grows after a piece has
    // gone in, so the refused piece isn't counted. If nothing is refused, the fault stays empty
    // and the caller's comparison fails.
    std::size_t n = 0;
    try {
        for (; n <= 2 * MaxText; ++n)
            piece(buffer, n);
    } catch (const VMException& e) {
        fault = e.what();
    }
    return n;
}

// setUp runs once on the new buffer; piece then runs repeatedly with the number of pieces already
// accepted, which lets a case change what it adds as it goes.
struct BoundCase {
    const char* name;
    std::function<void(OutputBuffer&)> setUp;
    std::function<void(OutputBuffer&, std::size_t)> piece;
    std::size_t pieces; // how many go in before the one refused
};

void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnTextBound : public testing::TestWithParam<BoundCase> {};

// The piece that would take the turn's text past the bound is refused with the fault; the text before it
// stays whole for the delivery, and the next turn starts with the whole bound again.
TEST_P(TurnTextBound, RefusesThePiecePastTheBound) {
    const BoundCase& c = GetParam();
    OutputBuffer buffer;
    c.setUp(buffer);
    std::string fault;
    const std::size_t pieces = FillUntilRefused(buffer, c.piece, fault);
    EXPECT_EQ(fault, "Too much output in one turn");
    EXPECT_EQ(pieces, c.pieces);
    // The two checks together place the held text within 32 characters of the bound. The slack is
    // needed because a piece can stop short of the bound, and because tags can carry an accepted
    // character slightly past it.
    EXPECT_LE(buffer.HeldText(), MaxText + 32);
    EXPECT_GE(buffer.HeldText() + 32, MaxText);
    const OutputPackage package = buffer.Flush();
    std::size_t delivered = 0;
    for (const auto& [channel, text] : package)
        delivered += text.size();
    // Wider than the slack above, because the flush may add closing tags, such as the 12
    // characters of "</Paragraph>".
    EXPECT_LE(delivered, MaxText + 64);
    // Only filtered Main text starts with a paragraph tag, whose length is the 11 compared here.
    // It shows that the beginning of the text survived the refusal.
    if (package.count(OutputChannel::Main) != 0 && buffer.FilterEnabled()) {
        EXPECT_EQ(Narrow(package.at(OutputChannel::Main)).substr(0, 11), "<Paragraph>");
    }
    EXPECT_EQ(buffer.HeldText(), 0u);
    // Some cases leave Location or Score selected, and the flush doesn't go back to Main.
    buffer.SetChannel(OutputChannel::Main);
    // Half the bound fits only if the count really restarted: on top of the text just delivered it
    // would be refused.
    EXPECT_NO_THROW(buffer.Write(std::u16string(MaxText / 2, u'y')));
}

// With the filter off a character counts as one and no tags are added, so the expected number of
// pieces follows directly from the bound.
const auto Unfiltered = [](OutputBuffer& b) { b.SetFilterEnabled(false); };
const auto Plain = [](OutputBuffer&) {};

// The expected counts follow from the size of a piece. A "<" adds four characters after the 11 of
// "<Paragraph>", and the added 3 rounds the division up: a "<" is still taken while one character
// of room is left, although its escape then ends up to three past the bound.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnTextBound,
    testing::Values(BoundCase{"PlainCharacters", Unfiltered,
                              [](OutputBuffer& b, std::size_t) { b.Write(u'x'); }, MaxText},
                    // Each "<" becomes "&lt;", and the paragraph's start tag comes first.
                    BoundCase{"FilteredCharactersWithTheirTags", Plain,
                              [](OutputBuffer& b, std::size_t) { b.Write(u"<"); }, (MaxText - 11 + 3) / 4},
                    BoundCase{"Latin1StringsOnAnotherChannel",
                              [](OutputBuffer& b) { b.SetChannel(OutputChannel::Location); },
                              [](OutputBuffer& b, std::size_t) { b.WriteLatin1("0123456789abcdef"); },
                              MaxText / 16},
                    BoundCase{"ATextPastTheBoundIsRefusedWhole", Unfiltered,
                              [](OutputBuffer& b, std::size_t n) {
                                  // The first text leaves room for 4 characters and the second has
                                  // 5. None of them is taken, so one piece counts.
                                  b.Write(std::u16string(n == 0 ? MaxText - 4 : 5, u'x'));
                              },
                              1},
                    // Style changes alone write tags: "<Bold>" and "</Bold>" in turn after one character.
                    BoundCase{"StyleChangesWithoutCharacters", [](OutputBuffer& b) { b.Write(u'x'); },
                              [](OutputBuffer& b, std::size_t n) {
                                  // The "x" from setUp opens the paragraph; without it the style
                                  // changes would be remembered and write nothing. It leaves 12
                                  // characters, and a Bold and Roman pair adds 6 + 7 = 13. The
                                  // expected count is even, so the refused change is one to Bold.
                                  b.SetStyle(n % 2 == 0 ? OutputStyle::Bold : OutputStyle::Roman);
                              },
                              2 * ((MaxText - 19) / 13 + 1)},
                    // Half the bound on Location, then Score: the channels count together.
                    BoundCase{"AllChannelsTogether",
                              [](OutputBuffer& b) { b.SetChannel(OutputChannel::Location); },
                              [](OutputBuffer& b, std::size_t n) {
                                  // After MaxText / 32 pieces of 16 characters, Location holds
                                  // half the bound. Score then takes only the other half, so the
                                  // total matches that of a single channel.
                                  if (n == MaxText / 32) b.SetChannel(OutputChannel::Score);
                                  b.Write(u"0123456789abcdef");
                              },
                              MaxText / 16}),
    [](const auto& info) { return std::string(info.param.name); });

// A channel emptied when it is selected again no longer counts, and gives its storage back.
TEST(OutputBuffer, AnEmptiedChannelNoLongerCounts) {
    OutputBuffer buffer;
    // Leaves 8 characters of room, so a second round would be refused if the text dropped from
    // Location still counted.
    const std::u16string most(MaxText - 8, u'l');
    for (int round = 0; round < 3; ++round) {
        buffer.SetChannel(OutputChannel::Location);
        EXPECT_NO_THROW(buffer.Write(most)) << round;
        EXPECT_EQ(buffer.HeldText(), most.size());
        buffer.SetChannel(OutputChannel::Main);
    }
    // Location keeps its text after the switch to Main, so 10 more characters on top of MaxText -
    // 8 go past the bound.
    EXPECT_THROW(buffer.Write(u"0123456789"), VMException);
}

} // namespace
