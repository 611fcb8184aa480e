/*
 * Keeps one font definition per role and carries it between three forms: the stored text, the
 * cached definition and the text controls. Reading a role fills its slot from the stored
 * preferences once; setting a role replaces the slot and writes the text back. Only source, family
 * and size go into that text, so weight, style and colour last no longer than the slot.
 */
#include "Current/Font.h"

#include "Helpers/MessageBox.h"
#include "Helpers/NumberText.h"
#include "Helpers/Text.h"
#include "Storage/Settings.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/core/TextBox.h"

namespace Morvanel::UI::Current {

namespace {

// The order must follow the FontType values, since the role's number is the index.
constexpr std::array<std::string_view, Font::RoleCount> kPreferenceKeys{
    "HeadlineFontDef", "MainFontDef",  "MainItalicFontDef",  "HeaderFontDef",
    "FooterFontDef",   "InputFontDef", "ConversationFontDef"};

std::size_t IndexOf(Font::FontType role) {
    return static_cast<std::size_t>(role);
}

} // namespace

// "|Georgia|14" gives an empty source, family Georgia and size 14. Fewer than three fields count
// as a missing size, which leaves FontSize at 0.
Font::FontDefinition::FontDefinition(std::string_view definitionText) {
    const std::vector<std::string_view> fields = Helpers::Text::Split(definitionText, '|');
    FontSourcePath = std::string(fields[0]);
    if (fields.size() >= 2) FontFamilyName = std::string(fields[1]);
    const std::optional<double> size =
        fields.size() >= 3 ? Helpers::NumberText::ParseDecimal(fields[2]) : std::optional<double>();
    if (!size) {
        Helpers::MessageBox::Show("Error splitting fontdef - {" + std::string(definitionText) + "}");
        return;
    }
    FontSize = *size;
}

// Goes through the text form, so a "|" inside the source or family would shift the fields and the
// size would be read from the wrong one.
Font::FontDefinition::FontDefinition(std::string_view source, std::string_view family, double size)
    : FontDefinition(std::string(source) + "|" + std::string(family) + "|" +
                     Helpers::NumberText::FormatDecimal(size)) {}

Font::FontDefinition::FontDefinition(std::string_view family, double size)
    : FontDefinition("", family, size) {}

std::string Font::FontDefinition::GetDef() const {
    return FontSourcePath + "|" + FontFamilyName + "|" + Helpers::NumberText::FormatDecimal(FontSize);
}

void Font::FontDefinition::Apply(toolkit::TextBlock& text) const {
    text.SetFontFamily(FontFamilyName);
    text.SetFontSize(FontSize);
    if (Bold) text.SetFontBold(*Bold);
    if (Italic) text.SetFontItalic(*Italic);
    if (Color) text.SetForeground(Color);
}

void Font::FontDefinition::Apply(toolkit::TextBox& box) const {
    // Starting from the box's present font keeps its weight and style where the definition sets
    // none.
    toolkit::Font font = box.Font();
    font.Family = FontFamilyName;
    font.Size = FontSize;
    if (Bold) font.Bold = *Bold;
    if (Italic) font.Italic = *Italic;
    box.SetFont(font);
    if (Color) box.SetForeground(Color);
}

std::array<std::optional<Font::FontDefinition>, Font::RoleCount>& Font::Slots() {
    static std::array<std::optional<FontDefinition>, RoleCount> slots;
    return slots;
}

std::string_view Font::PreferenceKey(FontType role) {
    return kPreferenceKeys.at(IndexOf(role));
}

const Font::FontDefinition& Font::Get(FontType role) {
    std::optional<FontDefinition>& slot = Slots().at(IndexOf(role));
    // A malformed stored text still fills the slot, so its message box shows once and not at each
    // read.
    if (!slot) slot = FontDefinition(Storage::Settings::Get(PreferenceKey(role)));
    return *slot;
}

void Font::Set(FontType role, FontDefinition definition) {
    // The text is taken first because the next line moves the definition away.
    const std::string text = definition.GetDef();
    Slots().at(IndexOf(role)) = std::move(definition);
    Storage::Settings::Set(PreferenceKey(role), text, Storage::Settings::Kind::Derived);
}

void Font::Reset() {
    Slots() = {};
}

} // namespace Morvanel::UI::Current
