/*
 * Checks UserSettings, which keeps the player's font and page colour choices as text in the
 * preference store and turns them into the definitions that Font hands out. The setters write
 * preferences, and SetFonts reads them to fill the registry, so it has to run after them. A
 * damaged preference falls back to the game's default from StoryHandle. The list of fonts on offer
 * comes from the package's Fonts.xml and is filtered by the platform text of the current host.
 */
#include "Current/UserSettings.h"

#include "Current/StoryHandle.h"

#include "Current/tests/PackageFixture.h"
#include "Current/tests/PlatformBackend.h"
#include "Helpers/tests/MessageBoxCapture.h"

#include <gmock/gmock.h>

namespace Morvanel::UI {
namespace {

using Current::Font;
using FontDef = UserSettings::FontDef;
using ::testing::IsEmpty;

class UserSettingsTest : public Current::PackageFixture {
protected:
    Helpers::MessageBoxCapture messages_;
};

TEST_F(UserSettingsTest, TextFormHasSixFields) {
    FontDef font("Georgia", 13, "#FF333333", true);
    // The order is source, family, size, colour, bold, italic, with the two flags written as 0 or
    // 1.
    EXPECT_EQ(font.GetSettingsFormat(), "|Georgia|13|#FF333333|0|1");
    font.Source = "Fonts/A.ttf";
    font.IsBold = true;
    font.IsItalic = false;
    font.Size = 12.5;
    EXPECT_EQ(font.GetSettingsFormat(), "Fonts/A.ttf|Georgia|12.5|#FF333333|1|0");
    // Reading the text back must restore all six fields, since this text is what the preference
    // store keeps.
    const FontDef back(font.GetSettingsFormat());
    EXPECT_EQ(back.Source, "Fonts/A.ttf");
    EXPECT_EQ(back.FontFamily, "Georgia");
    EXPECT_EQ(back.Size, 12.5);
    EXPECT_EQ(back.Color, "#FF333333");
    EXPECT_TRUE(back.IsBold);
    EXPECT_FALSE(back.IsItalic);
}

TEST_F(UserSettingsTest, ShortOrMalformedTextIsReadAsFarAsItGoes) {
    struct Case {
        const char* text;
        const char* family;
        double size;
        const char* color;
        bool bold;
        bool italic;
    };
    // Reading stops at the first field that is missing or not a number: after huge, the colour and
    // both flags keep their start values although they are given. A flag is set by 1, so true in
    // the last case reads as false, yet reading goes on and italic is still set.
    const Case cases[] = {
        {"", "", 0, "", false, false},
        {"|Arial|12", "Arial", 12, "", false, false},
        {"|Arial|huge|#FF000000|1|1", "Arial", 0, "", false, false},
        {"|Arial|12|#FF000000", "Arial", 12, "#FF000000", false, false},
        {"|Arial|12|#FF000000|1", "Arial", 12, "#FF000000", true, false},
        {"|Arial|12||true|1", "Arial", 12, "", false, true},
    };
    for (const Case& c : cases) {
        const FontDef font{std::string_view(c.text)};
        EXPECT_EQ(font.FontFamily, c.family) << c.text;
        EXPECT_EQ(font.Size, c.size) << c.text;
        EXPECT_EQ(font.Color, c.color) << c.text;
        EXPECT_EQ(font.IsBold, c.bold) << c.text;
        EXPECT_EQ(font.IsItalic, c.italic) << c.text;
    }
    // No message box appears here, unlike with Font's own three-field definitions.
    EXPECT_THAT(messages_.Texts, IsEmpty());
}

TEST_F(UserSettingsTest, PreferencesUnderTheirKeys) {
    UserSettings::SetFontText(FontDef("Verdana", 11, "#FF101010", false));
    UserSettings::SetPageBackgroundColor("#80FFFFFF");
    EXPECT_EQ(Storage::Settings::Get("FontText"), "|Verdana|11|#FF101010|0|0");
    EXPECT_EQ(Storage::Settings::Get("PageBgColor"), "#80FFFFFF");
    EXPECT_EQ(UserSettings::FontText().FontFamily, "Verdana");
    // With nothing stored the font reads as blank; the game's default replaces damaged text, not
    // absent text.
    EXPECT_EQ(UserSettings::FontHeadline().FontFamily, "");
}

// One damaged stored value does not stop the others: it is logged once and read as the game's
// default, and the registry is filled without an error.
TEST_F(UserSettingsTest, ADamagedPreferenceReadsAsTheGameDefault) {
    Storage::Settings::Set("FontHeadline", "|Verdana|19|#FF112233|0|0");
    // The colour has four hex digits where eight are needed. Below, big is not a size and XX is
    // not hexadecimal, so each of the three damaged preferences fails for its own reason.
    Storage::Settings::Set("FontText", "|Georgia|13|#FF33|0|0");
    Storage::Settings::Set("FontInput", "|Georgia|big|#FF000000|0|0");
    Storage::Settings::Set("PageBgColor", "#XX000000");
    console_.Lines.clear();
    // The second pass must return the same values without adding lines: the log below holds one
    // line per damaged key, not two.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(UserSettings::FontHeadline().FontFamily, "Verdana");
        EXPECT_EQ(UserSettings::FontText().GetSettingsFormat(),
                  StoryHandle().UserSettingsDefaultFontText().GetSettingsFormat());
        // 14 is the default input size; the Georgia in the stored text is not combined with it, as
        // the whole value is replaced.
        EXPECT_EQ(UserSettings::FontInput().Size, 14);
        EXPECT_EQ(UserSettings::PageBackgroundColor(), "#00000000");
    }
    EXPECT_EQ(console_.Lines, (std::vector<std::string>{
                                  "[VEA] Preference FontText cannot be read, the game's default is used: "
                                  "|Georgia|13|#FF33|0|0",
                                  "[VEA] Preference FontInput cannot be read, the game's default is used: "
                                  "|Georgia|big|#FF000000|0|0",
                                  "[VEA] Preference PageBgColor cannot be read, the game's default is used: "
                                  "#XX000000"}));
    EXPECT_NO_THROW(StoryHandle().UserSettingsInit());
    // The one intact preference is used as stored, although its neighbours are damaged.
    EXPECT_EQ(Font::Headline().FontFamilyName, "Verdana");
    EXPECT_EQ(UserSettings::PageBackgroundBrush()->SolidColor, (toolkit::Color{0, 0, 0, 0}));
    // Nothing is replaced before the settings are stored again.
    EXPECT_EQ(Storage::Settings::Get("FontText"), "|Georgia|13|#FF33|0|0");
}

TEST_F(UserSettingsTest, PageBrushIsMadeOnceForTheRun) {
    UserSettings::SetPageBackgroundColor("#80FFFFFF");
    const toolkit::BrushPtr brush = UserSettings::PageBackgroundBrush();
    // The first pair of digits is alpha, so #80FFFFFF is half-transparent white.
    EXPECT_EQ(brush->SolidColor, (toolkit::Color{0x80, 0xFF, 0xFF, 0xFF}));
    UserSettings::SetPageBackgroundColor("#FF000000");
    // The brush is kept from its first use, so a colour stored later does not change it.
    EXPECT_EQ(UserSettings::PageBackgroundBrush(), brush);
}

TEST_F(UserSettingsTest, FromFontDefSetsColourWeightAndStyle) {
    FontDef font("Arial", 12, "", false);
    const Font::FontDefinition plain = UserSettings::FromFontDef(font);
    EXPECT_EQ(plain.FontFamilyName, "Arial");
    EXPECT_EQ(plain.FontSize, 12);
    // An empty colour text becomes opaque black, so the definition carries a brush even then.
    EXPECT_EQ(plain.Color->SolidColor, (toolkit::Color{0xFF, 0, 0, 0}));
    // A false flag is passed on as unset, not as false, so applying the definition leaves the
    // control's own weight and style alone.
    EXPECT_FALSE(plain.Bold.has_value());
    EXPECT_FALSE(plain.Italic.has_value());
    font.IsBold = true;
    font.IsItalic = true;
    const Font::FontDefinition styled = UserSettings::FromFontDef(font);
    EXPECT_EQ(styled.Bold, true);
    EXPECT_EQ(styled.Italic, true);
}

TEST_F(UserSettingsTest, SetFontsFillsEveryRoleAndRewritesItsKey) {
    UserSettings::SetFontHeadline(FontDef("Georgia", 17, "#FF000000", false));
    UserSettings::SetFontText(FontDef("Palatino Linotype", 13, "#FF333333", false));
    UserSettings::SetFontInput(FontDef("Courier New", 14, "#FF000000", false));
    UserSettings::SetFontHeader(FontDef("Tahoma", 14, "#FF000000", false));
    UserSettings::SetFontFooter(FontDef("Verdana", 12, "#FF000000", false));
    UserSettings::SetFontConversation(FontDef("Arial", 10, "#FF000000", false));
    // Reads the six preferences written above and fills seven roles, because the text font serves
    // both Main and MainItalic.
    UserSettings::SetFonts();
    EXPECT_EQ(Font::Headline().FontFamilyName, "Georgia");
    EXPECT_EQ(Font::Main().FontFamilyName, "Palatino Linotype");
    EXPECT_FALSE(Font::Main().Italic.has_value());
    EXPECT_EQ(Font::MainItalic().FontFamilyName, "Palatino Linotype");
    EXPECT_EQ(Font::MainItalic().Italic, true);
    EXPECT_EQ(Font::Input().FontFamilyName, "Courier New");
    EXPECT_EQ(Font::Header().FontFamilyName, "Tahoma");
    EXPECT_EQ(Font::Footer().FontFamilyName, "Verdana");
    EXPECT_EQ(Font::Conversation().FontSize, 10);
    // The role key holds just source, family and size, so the italic style of this role lives only
    // in the registry.
    EXPECT_EQ(Storage::Settings::Get("MainItalicFontDef"), "|Palatino Linotype|13");
    EXPECT_EQ(Storage::Settings::Get("InputFontDef"), "|Courier New|14");
    EXPECT_THAT(messages_.Texts, IsEmpty());
}

TEST_F(UserSettingsTest, ItalicTextMakesBothMainRolesItalic) {
    // Italic in the text font reaches Main as well, so the two roles no longer differ in style.
    UserSettings::SetFontText(FontDef("Georgia", 13, "#FF333333", true));
    UserSettings::SetFonts();
    EXPECT_EQ(Font::Main().Italic, true);
    EXPECT_EQ(Font::MainItalic().Italic, true);
}

// The entries cover a flag of False, a flag of TRUE in capitals, no flag at all, and a missing
// Title.
constexpr const char* kFonts = R"(<?xml version="1.0" encoding="utf-8"?>
<Fonts>
  <Font Title="Arial" Source="" FontFamily="Arial" IsWinOnly="False"/>
  <Font Title="Segoe" Source="" FontFamily="Segoe UI" IsWinOnly="TRUE"/>
  <Font Title="Embedded" Source="Fonts/Book.ttf" FontFamily="Book"/>
  <Font FontFamily="Nameless" IsWinOnly="false"/>
</Fonts>)";

TEST_F(UserSettingsTest, AvailableFontsSkipWindowsOnlyOnesElsewhere) {
    UseGameFile("GameFiles/Fonts.xml", kFonts);
    // The host has to exist before the list is built, because entries are filtered by its platform
    // text at that moment. MacIntel drops Segoe and leaves three of the four.
    Current::PlatformHost page("MacIntel");
    UserSettings::InitAvailableFontDefs();
    const auto& fonts = UserSettings::AvailableFontDefs();
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[0].Title, "Arial");
    EXPECT_EQ(fonts[1].Source, "Fonts/Book.ttf");
    // A missing Title is read as empty text and does not remove the entry.
    EXPECT_EQ(fonts[2].Title, "");
    EXPECT_EQ(fonts[2].FontFamily, "Nameless");
}

TEST_F(UserSettingsTest, AvailableFontsOnWindowsAndOnlyOnce) {
    UseGameFile("GameFiles/Fonts.xml", kFonts);
    Current::PlatformHost page("Win32");
    UserSettings::InitAvailableFontDefs();
    // The second call finds the list already built and adds nothing; otherwise there would be
    // eight entries.
    UserSettings::InitAvailableFontDefs();
    EXPECT_EQ(UserSettings::AvailableFontDefs().size(), 4u);
    EXPECT_EQ(UserSettings::AvailableFontDefs()[1].FontFamily, "Segoe UI");
}

TEST_F(UserSettingsTest, BadWindowsFlagFailsTheListAfterEarlierEntries) {
    UseGameFile("GameFiles/Fonts.xml",
                R"(<Fonts><Font Title="A" FontFamily="A"/><Font Title="B" IsWinOnly="maybe"/>
                                          <Font Title="C"/></Fonts>)");
    // Entries are added as they are read, so the error at B leaves A in the list and C is never
    // reached. A caller that catches it sees a partial list.
    EXPECT_THROW(UserSettings::InitAvailableFontDefs(), std::invalid_argument);
    ASSERT_EQ(UserSettings::AvailableFontDefs().size(), 1u);
    EXPECT_EQ(UserSettings::AvailableFontDefs()[0].Title, "A");
}

} // namespace
} // namespace Morvanel::UI
