/*
 * Maps a sheet number to item indexes and page numbers by arithmetic on the item count alone.
 */
#include "SheetModel.h"

namespace Morvanel::UI::Controls::FlipBook {

std::optional<int> SheetModel::Item(int index) const {
    return index >= 0 && index < count_ ? std::optional<int>(index) : std::nullopt;
}

SheetModel::Slots SheetModel::Left(int sheet) const {
    if (sheet == 0) return {};
    return {Item(2 * sheet - 1), Item(2 * sheet - 2), Item(2 * sheet - 3)};
}

SheetModel::Slots SheetModel::Right(int sheet) const {
    return {Item(2 * sheet), Item(2 * sheet + 1), Item(2 * sheet + 2)};
}

SheetModel::VisiblePages SheetModel::Visible(int sheet) const {
    // With 4 items, sheet 2 shows page 4 on the left and nothing on the right; with 5 it shows
    // pages 4 and 5.
    const bool noRight = sheet == LastSheet() && count_ % 2 == 0;
    return {sheet == 0 ? -1 : 2 * sheet, noRight ? -1 : 2 * sheet + 1};
}

bool SheetModel::RightCornersEnabled(int sheet) const {
    return !(sheet == LastSheet() && count_ % 2 == 1);
}

int SheetModel::Clamp(int requested) const {
    // Negative requests also select the last sheet, not the first.
    return requested >= 0 && requested <= LastSheet() ? requested : LastSheet();
}

} // namespace Morvanel::UI::Controls::FlipBook
