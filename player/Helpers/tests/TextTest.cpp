#include "Helpers/Text.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Helpers {
namespace {

TEST(TextTest, SplitKeepsEmptyPieces) {
    using Parts = std::vector<std::string_view>;
    EXPECT_EQ(Text::Split("", '|'), (Parts{""}));
    EXPECT_EQ(Text::Split("a||b", '|'), (Parts{"a", "", "b"}));
    EXPECT_EQ(Text::Split("k=v#", '#'), (Parts{"k=v", ""}));
}

TEST(TextTest, ReplaceAllDoesNotRescanReplacements) {
    EXPECT_EQ(Text::ReplaceAll("a#b##", "#", "&23;"), "a&23;b&23;&23;");
    EXPECT_EQ(Text::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Text::ReplaceAll("x", "", "y"), "x");
}

TEST(TextTest, TrimAndCase) {
    EXPECT_EQ(Text::Trim(" \t key \r\n"), "key");
    EXPECT_EQ(Text::Trim("   "), "");
    // The blanks a reader can type or paste count too; other characters beyond ASCII stay.
    EXPECT_EQ(Text::Trim("\u00A0\u2007\u202F\u3000\uFEFF"), "");
    EXPECT_EQ(Text::Trim("\u00A0 Quay\u2003\u00A0"), "Quay");
    EXPECT_EQ(Text::Trim("\u00E9t\u00E9"), "\u00E9t\u00E9");
    EXPECT_TRUE(Text::EqualsIgnoreCase("TrUe", "true"));
    EXPECT_FALSE(Text::EqualsIgnoreCase("true", "true "));
}

} // namespace
} // namespace Morvanel::UI::Helpers
