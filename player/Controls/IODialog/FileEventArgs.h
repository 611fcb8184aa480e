#pragma once

#include "Entities/SaveFile.h"

namespace Morvanel::UI::Controls::IODialog {

// A saved game whose delete glyph was clicked in the save or the restore dialog.
struct FileEventArgs {
    Entities::SaveFile SaveFile;
};

} // namespace Morvanel::UI::Controls::IODialog
