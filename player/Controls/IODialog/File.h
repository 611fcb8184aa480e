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

    const Entities::SaveFile& Record() const { return saveFile_; }
    toolkit::Button& MainButton() { return *mainButton_; }
    toolkit::Button& DeleteButton() { return *deleteButton_; }
    const toolkit::TextBlock& TxtFilename() const { return *txtFilename_; }

    // The main button was clicked.
    toolkit::Event<File&, const FileEventArgs&> FileClick;
    // The delete glyph was clicked.
    toolkit::Event<File&, const FileEventArgs&> FileDeleteClick;

private:
    const Entities::SaveFile saveFile_;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::Button> mainButton_;
    std::shared_ptr<toolkit::Button> deleteButton_;
    std::shared_ptr<toolkit::TextBlock> txtFilename_;
    std::shared_ptr<toolkit::TextBlock> txtDescription_;
};

} // namespace Morvanel::UI::Controls::IODialog
