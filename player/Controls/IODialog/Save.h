#pragma once

#include "Controls/IODialog/DialogFrame.h"
#include "Controls/IODialog/FileEventArgs.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/TextBox.h"

#include <functional>
#include <memory>
#include <optional>

namespace Morvanel::UI::Controls::IODialog {

// The save dialog over the book: a title and a description to type, or a saved game of the list to
// take over. It saves nothing itself: Save raises SaveRequest with a new record of the running game,
// Cancel raises it with none, and a row's delete glyph raises DeleteRequest.
class Save : public toolkit::UserControl {
public:
    struct SaveEventArgs {
        std::optional<Entities::SaveFile> SaveFile;
    };

    // Built collapsed, with the list read once.
    Save();

    void Show();
    void Hide();
    bool IsShown() const { return IsVisible(); }
    // Empties the title and description, rewrites the free-space line and rereads the list.
    void Refresh();

    // Shows the book's wait overlay at once; called before a save is requested.
    std::function<void()> ShowWait;

    toolkit::Event<Save&, const SaveEventArgs&> SaveRequest;
    toolkit::Event<Save&, const FileEventArgs&> DeleteRequest;

    toolkit::TextBox& TbTitle() { return *tbTitle_; }
    toolkit::TextBox& TbDescription() { return *tbDescription_; }
    toolkit::Button& BtnSave() { return *btnSave_; }
    toolkit::Button& BtnCancel() { return *btnCancel_; }
    toolkit::Button& BtnIncreaseStorageSpace() { return *btnIncreaseStorageSpace_; }
    const DialogFrame& Frame() const { return frame_; }
    // What the reader is told above the list (DialogFrame::SetNotice).
    void SetNotice(const std::string& text) { frame_.SetNotice(text); }

private:
    static DialogFrame::Layout MakeLayout(Save& dialog);
    void OnSave();
    void OnCancel();
    void OnIncreaseStorageSpace();
    void Request(std::optional<Entities::SaveFile> record);

    std::shared_ptr<toolkit::TextBox> tbTitle_, tbDescription_;
    std::shared_ptr<toolkit::Button> btnIncreaseStorageSpace_, btnCancel_, btnSave_;
    DialogFrame frame_;
};

} // namespace Morvanel::UI::Controls::IODialog
