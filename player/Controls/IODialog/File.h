#pragma once

#include "Entities/SaveFile.h"

#include "toolkit/core/Button.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/TextBlock.h"

#include <memory>

namespace Morvanel::UI::Controls::IODialog {

// One saved game in a dialog's list: a button showing its title over its description, and a delete
// glyph beside it. The row never changes its record.
class File : public toolkit::UserControl {
public:
    struct FileEventArgs {
        Entities::SaveFile SaveFile;
    };

    explicit File(Entities::SaveFile saveFile);

    const Entities::SaveFile& Record() const { return _saveFile; }
    toolkit::Button& MainButton() { return *_mainButton; }
    toolkit::Button& DeleteButton() { return *_deleteButton; }
    const toolkit::TextBlock& TxtFilename() const { return *_txtFilename; }

    // The main button was clicked.
    toolkit::Event<File&, const FileEventArgs&> FileClick;
    // The delete glyph was clicked.
    toolkit::Event<File&, const FileEventArgs&> FileDeleteClick;

private:
    const Entities::SaveFile _saveFile;
    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<toolkit::Button> _mainButton;
    std::shared_ptr<toolkit::Button> _deleteButton;
    std::shared_ptr<toolkit::TextBlock> _txtFilename;
    std::shared_ptr<toolkit::TextBlock> _txtDescription;
};

} // namespace Morvanel::UI::Controls::IODialog
