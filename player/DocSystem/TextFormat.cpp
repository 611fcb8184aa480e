/*
 * Copies and compares formatting by whether bold and italic are on, ignoring nesting depth.
 */
#include "TextFormat.h"

namespace Morvanel::UI::DocSystem {

TextFormat TextFormat::Copy() const {
    TextFormat copy;
    copy.Format = Format;
    copy.Align = Align;
    // Depth 3 becomes 1, so one SetIsBold(false) ends it.
    if (IsBold()) copy.SetIsBold(true);
    if (IsItalic()) copy.SetIsItalic(true);
    return copy;
}

bool TextFormat::IsEqual(const TextFormat& other) const {
    return Format == other.Format && Align == other.Align && IsBold() == other.IsBold() &&
           IsItalic() == other.IsItalic();
}

} // namespace Morvanel::UI::DocSystem
