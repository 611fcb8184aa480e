// A manual paragraph's inline commands turned into upright and italic runs.
#include "Controls/Manual/ManualText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Morvanel::UI::Controls::Manual {

// Found by the test framework through the piece's namespace.
void PrintTo(const ManualText::Piece& p, std::ostream* os) {
    *os << (p.Italic ? "italic \"" : "upright \"") << p.Text << "\"";
}

namespace {

using Piece = ManualText::Piece;

struct Case {
    const char* name;
    const char* text;
    std::vector<Piece> pieces;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Paragraph : public ::testing::TestWithParam<Case> {};

TEST_P(Paragraph, BecomesRuns) {
    EXPECT_EQ(ManualText::Pieces(GetParam().text), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Paragraph,
    ::testing::Values(
        Case{"plain_text_ends_with_a_line_break", "Turn the pages.", {{"Turn the pages.\n", false}}},
        // The full stop and the blank after the last command are not shown.
        Case{"styles_switch_with_a_blank_at_each_run_end",
             "A[italic type]B[roman type]. C",
             {{"A ", false}, {"B ", true}, {"C\n", false}}},
        Case{"capitals_work_like_lower_case",
             "one [ITALIC Type]two[Roman TYPE] three",
             {{"one  ", false}, {"two ", true}, {"three\n", false}}},
        Case{"an_empty_run_gets_no_blank", "[italic type]word", {{"", false}, {"word\n", true}}},
        // Shown with its brackets; like after any command, the blank after it is not.
        Case{"unknown_bracketed_word_stays", "a [bold] b", {{"a [bold]b\n", false}}},
        Case{"indent_and_linebreak",
             "verb:[linebreak][indent]take the key[linebreak][indent]open it",
             {{"verb:\n    take the key\n    open it\n", false}}},
        Case{"leading_punctuation_is_lost", "\"Quoted,\" she said.", {{"Quoted,\" she said.\n", false}}},
        Case{"bracket_without_a_word_inside_is_dropped", "x [ y] z", {{"x yz\n", false}}},
        Case{"empty_paragraph", "", {{"\n", false}}},
        Case{"words_beyond_ascii",
             "\xC3\xA9t\xC3\xA9 [italic type]\xC3\xA0 la mer",
             {{"\xC3\xA9t\xC3\xA9  ", false}, {"\xC3\xA0 la mer\n", true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ManualTokens, CoverCommandsAndTextFromAWordCharacterToTheNextBracket) {
    const std::vector<std::string_view> tokens =
        ManualText::Tokens("(see) [italic type]north[roman type], or up");
    EXPECT_EQ(tokens,
              (std::vector<std::string_view>{"see) ", "[italic type]", "north", "[roman type]", "or up"}));
}

} // namespace
} // namespace Morvanel::UI::Controls::Manual
