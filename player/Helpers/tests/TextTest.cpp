#include "Helpers/Text.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Helpers {
namespace {

TEST(TextTest, SplitKeepsEmptyPieces) {
    using Parts = std::vector<std::string_view>;
    EXPECT_EQ(Text::Split("", '|'), (Parts{""}));
    EXPECT_EQ(Text::Split("a||b", '|'), (Parts{"a", "", "b"}));
    EXPECT_EQ(Text::Split("k=v#", '#'), (Parts{"k=v", ""}));
    EXPECT_EQ(Text::Split("~a~", '~'), (Parts{"", "a", ""}));
}

TEST(TextTest, ReplaceAllDoesNotRescanReplacements) {
    EXPECT_EQ(Text::ReplaceAll("a#b##", "#", "&23;"), "a&23;b&23;&23;");
    EXPECT_EQ(Text::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Text::ReplaceAll("x", "", "y"), "x");
    // A replacement that holds its pattern, as a picture's tag put before the word it matched.
    EXPECT_EQ(Text::ReplaceAll("the lamp, a lamp", "lamp", "<Art/>lamp"), "the <Art/>lamp, a <Art/>lamp");
    // Occurrences that overlap: the leftmost is taken, the next search starts behind it.
    EXPECT_EQ(Text::ReplaceAll("\n  \n   x", "\n ", "\n"), "\n \n  x");
    EXPECT_EQ(Text::ReplaceAll("", "a", "b"), "");
}

TEST(TextTest, ReplaceEachTakesThePatternsInOnePass) {
    const Text::Replacement escape[] = {{"&", "&26;"}, {"#", "&23;"}};
    const Text::Replacement unescape[] = {{"&26;", "&"}, {"&23;", "#"}};
    EXPECT_EQ(Text::ReplaceEach("a#&23;", escape), "a&23;&26;23;");
    EXPECT_EQ(Text::ReplaceEach("a&23;&26;23;", unescape), "a#&23;");
    // Where two patterns start at one place, the first of the list wins.
    const Text::Replacement longFirst[] = {{"ab", "1"}, {"a", "2"}};
    EXPECT_EQ(Text::ReplaceEach("aab", longFirst), "21");
    EXPECT_EQ(Text::ReplaceEach("", escape), "");
    EXPECT_EQ(Text::ReplaceEach("plain", {}), "plain");
}

TEST(TextTest, TrimAndCase) {
    EXPECT_EQ(Text::Trim(" \t key \r\n"), "key");
    EXPECT_EQ(Text::Trim("\f\v key\v\f"), "key");
    EXPECT_EQ(Text::Trim("   "), "");
    EXPECT_EQ(Text::Trim(""), "");
    EXPECT_EQ(Text::Trim("a b"), "a b");
    // The blanks a reader can type or paste count too; other characters beyond ASCII stay.
    EXPECT_EQ(Text::Trim("\u00A0\u2007\u202F\u3000\uFEFF"), "");
    EXPECT_EQ(Text::Trim("\u00A0 Quay\u2003\u00A0"), "Quay");
    EXPECT_EQ(Text::Trim("\u00E9t\u00E9"), "\u00E9t\u00E9");
    EXPECT_TRUE(Text::EqualsIgnoreCase("TrUe", "true"));
    EXPECT_FALSE(Text::EqualsIgnoreCase("true", "true "));
    // ASCII only, whatever the locale: letters beyond it keep their case.
    EXPECT_EQ(Text::ToLowerAscii("WordDef ID=\"X\" \u00C9T\u00C9"), "worddef id=\"x\" \u00C9t\u00C9");
    EXPECT_FALSE(Text::EqualsIgnoreCase("\u00C9", "\u00E9"));
}

TEST(TextTest, Utf8AndUtf16CarryEveryCharacter) {
    struct Case {
        const char* What;
        std::u16string Utf16;
        std::string Utf8;
    };
    const Case cases[] = {
        {"ASCII", u"look", "look"},
        {"two bytes", u"caf\u00E9", "caf\u00E9"},
        {"three bytes", u"\u20AC\u3000", "\u20AC\u3000"},
        {"above U+FFFF, a surrogate pair", u"a\U0001F600b", "a\U0001F600b"},
        {"the last character there is", u"\U0010FFFF", "\U0010FFFF"},
        {"empty", u"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text::Utf8(c.Utf16), c.Utf8) << c.What;
        EXPECT_EQ(Text::Utf16(c.Utf8), c.Utf16) << c.What;
    }
    // A lone half of a pair has no character: it is written as the three bytes of its own code.
    EXPECT_EQ(Text::Utf8(std::u16string{char16_t{0xD83D}, u'x'}), "\xED\xA0\xBD"
                                                                  "x");
    EXPECT_EQ(Text::Utf8(std::u16string{char16_t{0xDE00}}), "\xED\xB8\x80");
}

} // namespace
} // namespace Morvanel::UI::Helpers
