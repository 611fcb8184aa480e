#pragma once

#include "Controls/IODialog/File.h"

#include "toolkit/core/Grid.h"
#include "toolkit/core/ScrollViewer.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Morvanel::UI::Controls::IODialog {

// The chrome the save and restore dialogs share: a veil over the book, the 640 x 480 panel with its
// title bar (title and free-space line), the scrolling list of saved games, the button bar and the
// frame drawn over all rows.
class DialogFrame {
public:
    struct Layout {
        std::string Title;
        std::vector<toolkit::GridLength> Rows;
        int ListRow = 1;
        bool ListBordered = false;
        // The buttons stand in the last row, inside a frame border when asked.
        bool ButtonsBordered = false;
        // Further parts of the panel (each with its row set), laid under the outer frame.
        std::vector<toolkit::ElementPtr> Parts;
    };
    explicit DialogFrame(const Layout& layout);

    // Rereads the saved games of the running story into rows; each row's two events go to the
    // handlers given.
    void Refresh(std::function<void(const Entities::SaveFile&)> fileClick,
                 std::function<void(const Entities::SaveFile&)> fileDeleteClick);
    // What the reader is told about the saved games (brought back from a copy, or why a save cannot be
    // kept), above the list; empty text takes it away.
    void SetNotice(const std::string& text);
    std::shared_ptr<toolkit::Grid> Root;
    std::shared_ptr<toolkit::Grid> LayoutRoot;
    std::shared_ptr<toolkit::TextBlock> DialogTitle;
    std::shared_ptr<toolkit::TextBlock> MemoryText;
    std::shared_ptr<toolkit::ScrollViewer> FilesListScrollViewer;
    std::shared_ptr<toolkit::StackPanel> FilesList;
    std::shared_ptr<toolkit::TextBlock> Notice;
    std::shared_ptr<toolkit::Grid> ButtonGrid;
    // The rows on show, in list order.
    std::vector<std::shared_ptr<File>> Rows;
};

} // namespace Morvanel::UI::Controls::IODialog
