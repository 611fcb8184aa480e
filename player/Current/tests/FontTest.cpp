/*
 * Checks how a font definition is read from and written to its text form, source|family|size, how
 * Font keeps one definition per role backed by a preference key, and how a definition is applied
 * to text controls. Parsing and registry tests run on the package fixture's fresh preference
 * store, with message boxes captured so that parse errors can be compared. The tests that create
 * controls use a second fixture, which adds a headless application.
 */
#include "Current/Font.h"

#include "Current/tests/PackageFixture.h"
#include "Helpers/tests/MessageBoxCapture.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/core/TextBox.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Current {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using FontDefinition = Font::FontDefinition;

class FontTest : public PackageFixture {
protected:
    Helpers::MessageBoxCapture messages_;
};

TEST_F(FontTest, DefinitionTextRoundTrips) {
    const FontDefinition definition("Fonts/Serif.ttf", "Georgia", 13.5);
    EXPECT_EQ(definition.FontSourcePath, "Fonts/Serif.ttf");
    EXPECT_EQ(definition.FontFamilyName, "Georgia");
    EXPECT_EQ(definition.FontSize, 13.5);
    // The size is written in its shortest form, 13.5 or 10, and a definition without a source
    // keeps the leading bar, so the field positions never shift.
    EXPECT_EQ(definition.GetDef(), "Fonts/Serif.ttf|Georgia|13.5");
    EXPECT_EQ(FontDefinition("Verdana", 10).GetDef(), "|Verdana|10");
    // Colour, weight and style are not part of the three-field text. Unset is a state of its own,
    // which Apply treats differently from false.
    EXPECT_EQ(definition.Color, nullptr);
    EXPECT_FALSE(definition.Bold.has_value());
    EXPECT_FALSE(definition.Italic.has_value());
    EXPECT_THAT(messages_.Texts, IsEmpty());
}

TEST_F(FontTest, MalformedDefinitionTextShowsTheMessageAndKeepsWhatWasRead) {
    struct Case {
        const char* text;
        const char* source;
        const char* family;
    };
    // The first three texts have too few fields; the last has three, but big is not a number.
    // Fields before the failure are kept, so "|Arial|big" still gives Arial with size 0.
    const Case cases[] = {
        {"", "", ""}, {"src", "src", ""}, {"src|Arial", "src", "Arial"}, {"|Arial|big", "", "Arial"}};
    for (const Case& c : cases) {
        // Cleared for each case, because the check below expects exactly one message.
        messages_.Texts.clear();
        const FontDefinition definition{std::string_view(c.text)};
        EXPECT_EQ(definition.FontSourcePath, c.source) << c.text;
        EXPECT_EQ(definition.FontFamilyName, c.family) << c.text;
        EXPECT_EQ(definition.FontSize, 0) << c.text;
        EXPECT_THAT(messages_.Texts, ElementsAre(std::string("Error splitting fontdef - {") + c.text + "}"));
    }
}

TEST_F(FontTest, ExtraFieldsAreIgnored) {
    const FontDefinition definition{std::string_view("|Arial|12|more")};
    EXPECT_EQ(definition.FontSize, 12);
    EXPECT_THAT(messages_.Texts, IsEmpty());
}

TEST_F(FontTest, EmptyRoleIsReadFromItsPreferenceKey) {
    // The preference has to be written before the role is first read: an empty slot is filled from
    // its key on that read and then kept.
    Storage::Settings::Set("HeaderFontDef", "|Tahoma|14");
    EXPECT_EQ(Font::Header().FontFamilyName, "Tahoma");
    EXPECT_EQ(Font::Header().FontSize, 14);
    EXPECT_THAT(messages_.Texts, IsEmpty());
}

TEST_F(FontTest, RoleReadBeforeStartUpWithNothingStored) {
    // An absent preference reads as empty text, which cannot be split, so the result is a blank
    // definition of size 0 and one message.
    const FontDefinition& headline = Font::Headline();
    EXPECT_THAT(messages_.Texts, ElementsAre("Error splitting fontdef - {}"));
    EXPECT_EQ(headline.FontSourcePath, "");
    EXPECT_EQ(headline.FontFamilyName, "");
    EXPECT_EQ(headline.FontSize, 0);
    Font::Headline(); // kept in its slot: no second message
    EXPECT_EQ(messages_.Texts.size(), 1u);
}

TEST_F(FontTest, SetStoresTheDefinitionAndItsText) {
    Font::Set(Font::FontType::Conversation, FontDefinition("Verdana", 10));
    EXPECT_EQ(Font::Conversation().FontFamilyName, "Verdana");
    EXPECT_EQ(Storage::Settings::Get("ConversationFontDef"), "|Verdana|10");
}

TEST_F(FontTest, PreferenceKeysByRole) {
    // Stored preferences are found by these exact names, so changing one would leave a value saved
    // under the old name unread.
    const std::pair<Font::FontType, const char*> cases[] = {
        {Font::FontType::Headline, "HeadlineFontDef"},
        {Font::FontType::Main, "MainFontDef"},
        {Font::FontType::MainItalic, "MainItalicFontDef"},
        {Font::FontType::Header, "HeaderFontDef"},
        {Font::FontType::Footer, "FooterFontDef"},
        {Font::FontType::Input, "InputFontDef"},
        {Font::FontType::Conversation, "ConversationFontDef"},
    };
    for (const auto& [role, key] : cases)
        EXPECT_EQ(Font::PreferenceKey(role), key);
}

class FontApplyTest : public FontTest {
protected:
    // As a member it exists before the test body creates a control and outlives it.
    toolkit::headless::HeadlessApp app_;
};

const toolkit::BrushPtr kRed = toolkit::SolidBrush(toolkit::Color{0xFF, 0xFF, 0, 0});
const toolkit::BrushPtr kBlue = toolkit::SolidBrush(toolkit::Color{0xFF, 0, 0, 0xFF});

TEST_F(FontApplyTest, TextBlockGetsFamilyAndSizeAndOnlyWhatIsSet) {
    toolkit::TextBlock text;
    // The control starts bold, italic and red so that the first Apply, with all three unset, can
    // be seen to leave them alone.
    text.SetFontBold(true);
    text.SetFontItalic(true);
    text.SetForeground(kRed);
    FontDefinition definition("Verdana", 10);
    definition.Apply(text);
    EXPECT_EQ(text.Font().Family, "Verdana");
    EXPECT_EQ(text.Font().Size, 10);
    EXPECT_TRUE(text.Font().Bold);
    EXPECT_TRUE(text.Font().Italic);
    EXPECT_EQ(text.Foreground(), kRed);

    // A set false is an instruction: it now switches bold and italic off, where unset left them
    // on.
    definition.Bold = false;
    definition.Italic = false;
    definition.Color = kBlue;
    definition.Apply(text);
    EXPECT_FALSE(text.Font().Bold);
    EXPECT_FALSE(text.Font().Italic);
    EXPECT_EQ(text.Foreground(), kBlue);
}

TEST_F(FontApplyTest, TextBoxGetsTheSameTreatment) {
    toolkit::TextBox box;
    box.SetForeground(kRed);
    FontDefinition definition("Georgia", 14);
    definition.Italic = true;
    definition.Apply(box);
    EXPECT_EQ(box.Font().Family, "Georgia");
    EXPECT_EQ(box.Font().Size, 14);
    EXPECT_FALSE(box.Font().Bold);
    EXPECT_TRUE(box.Font().Italic);
    EXPECT_EQ(box.Foreground(), kRed);
}

TEST_F(FontApplyTest, ApplyFontUsesTheRegistry) {
    FontDefinition input("Courier New", 14);
    // The colour is not in the preference text, so finding blue on the box shows that the
    // registry's own definition is applied, not one read back from the key.
    input.Color = kBlue;
    Font::Set(Font::FontType::Input, input);
    toolkit::TextBox box;
    Font::ApplyFont(Font::FontType::Input, box);
    EXPECT_EQ(box.Font().Family, "Courier New");
    EXPECT_EQ(box.Foreground(), kBlue);
}

} // namespace
} // namespace Morvanel::UI::Current
