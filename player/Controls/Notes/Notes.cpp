#include "Notes.h"

namespace Morvanel::UI::Controls::IODialog {

Notes::Notes()
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _notesText(std::make_shared<toolkit::TextBox>()) {
    _layoutRoot->SetName("LayoutRoot");
    _notesText->SetName("NotesText");
    _notesText->SetAcceptsReturn(true);
    _layoutRoot->Children().Add(_notesText);
    SetContent(_layoutRoot);
    SetVisibility(toolkit::Visibility::Collapsed);
}

std::string Notes::NoteOf(std::string_view text) {
    if (text == "*") return {};
    if (!text.empty() && text.front() == '*') text.remove_prefix(1);
    return std::string(text);
}

void Notes::AddNotes(std::string_view text) {
    _notesText->SetText(NoteOf(text));
}

} // namespace Morvanel::UI::Controls::IODialog
