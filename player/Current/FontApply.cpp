/*
 * Puts a font definition onto a text block or a text box. Family and size overwrite what the
 * control has, while an unset weight, style or colour leaves the control's own value in place.
 */
#include "Current/Font.h"

#include "toolkit/core/TextBlock.h"
#include "toolkit/core/TextBox.h"

namespace Morvanel::UI::Current {

void Font::FontDefinition::Apply(toolkit::TextBlock& text) const {
    text.SetFontFamily(FontFamilyName);
    text.SetFontSize(FontSize);
    if (Bold) text.SetFontBold(*Bold);
    if (Italic) text.SetFontItalic(*Italic);
    if (Color) text.SetForeground(Color);
}

void Font::FontDefinition::Apply(toolkit::TextBox& box) const {
    toolkit::Font font = box.Font();
    font.Family = FontFamilyName;
    font.Size = FontSize;
    if (Bold) font.Bold = *Bold;
    if (Italic) font.Italic = *Italic;
    box.SetFont(font);
    if (Color) box.SetForeground(Color);
}

} // namespace Morvanel::UI::Current
