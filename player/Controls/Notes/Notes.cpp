#include "Notes.h"

namespace Morvanel::UI::Controls::IODialog {

Notes::Notes()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), notesText_(std::make_shared<toolkit::TextBox>()) {
    layoutRoot_->SetName("LayoutRoot");
    notesText_->SetName("NotesText");
    notesText_->SetAcceptsReturn(true);
    layoutRoot_->Children().Add(notesText_);
    SetContent(layoutRoot_);
    // A panel over the book: shown, it holds the keys as every dialog does.
    SetModal(toolkit::ModalLayer{});
    SetVisibility(toolkit::Visibility::Collapsed);
}

std::string Notes::NoteOf(std::string_view text) {
    if (text == "*") return {};
    if (!text.empty() && text.front() == '*') text.remove_prefix(1);
    return std::string(text);
}

void Notes::AddNotes(std::string_view text) {
    notesText_->SetText(NoteOf(text));
}

} // namespace Morvanel::UI::Controls::IODialog
