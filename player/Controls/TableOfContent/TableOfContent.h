#pragma once

#include "Controls/Book/TextButton.h"

#include "Current/TableOfContentAction.h"
#include "toolkit/core/StackPanel.h"

#include <memory>
#include <optional>
#include <vector>

namespace Morvanel::UI::Controls {

// The contents page: a title and a column of text buttons, one per action. It performs nothing
// itself: a click on an enabled, wired entry raises TableOfContentAction.
class TableOfContent : public toolkit::UserControl {
public:
    using Action = UI::TableOfContentAction;
    struct TableOfContentActionEventArgs {
        TableOfContent::Action Action = TableOfContent::Action::Introduction;
    };

    TableOfContent();

    // Enables the entries that need a running story exactly while one runs.
    void Refresh();

    TextButton& Entry(const char* name);
    toolkit::StackPanel& ContentList() { return *contentList_; }

    toolkit::Event<TableOfContent&, const TableOfContentActionEventArgs&> TableOfContentAction;

private:
    // How an entry starts; the story entries then follow Refresh.
    enum class EntryState { Enabled, Disabled };
    std::shared_ptr<TextButton> AddEntry(const char* name, const char* caption, EntryState state,
                                         const char* keyWord, std::optional<Action> action);

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::StackPanel> contentList_;
    std::vector<std::shared_ptr<TextButton>> storyEntries_;
};

} // namespace Morvanel::UI::Controls
