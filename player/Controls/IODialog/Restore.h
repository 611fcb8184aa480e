#pragma once

#include "Controls/IODialog/DialogFrame.h"
#include "Controls/IODialog/FileEventArgs.h"

#include "toolkit/core/ContentControl.h"

#include <functional>
#include <memory>
#include <optional>

namespace Morvanel::UI::Controls::IODialog {

// The restore dialog over the book: the saved games of the running story to pick from. It loads
// nothing itself: a row raises RestoreRequest with its record (the dialog stays open for the story
// page to hide), Cancel raises it with none, and a row's delete glyph raises DeleteRequest.
class Restore : public toolkit::UserControl {
public:
    struct RestoreEventArgs {
        std::optional<Entities::SaveFile> SaveFile;
    };

    // Built collapsed, with the list read once.
    Restore();

    void Show();
    void Hide();
    bool IsShown() const { return IsVisible(); }
    // Rewrites the free-space line and rereads the list.
    void Refresh();

    // Shows the book's wait overlay at once; called before a restore is requested.
    std::function<void()> ShowWait;

    toolkit::Event<Restore&, const RestoreEventArgs&> RestoreRequest;
    toolkit::Event<Restore&, const FileEventArgs&> DeleteRequest;

    toolkit::Button& BtnCancel() { return *btnCancel_; }
    const DialogFrame& Frame() const { return frame_; }
    // What the reader is told above the list (DialogFrame::SetNotice).
    void SetNotice(const std::string& text) { frame_.SetNotice(text); }

private:
    void Request(std::optional<Entities::SaveFile> record);

    std::shared_ptr<toolkit::Button> btnCancel_;
    DialogFrame frame_;
};

} // namespace Morvanel::UI::Controls::IODialog
