#pragma once

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/TextBox.h"

#include <memory>
#include <string>
#include <string_view>

namespace Morvanel::UI::Controls::IODialog {

// Holds the player's latest note: the part of an entered line from its first "*" on, which the
// document hands over. The book creates it once, collapsed; it is never shown, saved or sent.
class Notes : public toolkit::UserControl {
public:
    Notes();

    // Keeps the note of `text` (from its "*" on) in place of any earlier one.
    void AddNotes(std::string_view text);
    // The note as it stands in the notes box.
    const std::string& Text() const { return notesText_->Text(); }

    // The note of an entered line's notes part: "*" alone gives none, one leading "*" is dropped,
    // everything after it (blanks and further "*" included) is kept.
    static std::string NoteOf(std::string_view text);

    const std::shared_ptr<toolkit::Grid>& LayoutRoot() const { return layoutRoot_; }
    toolkit::TextBox& NotesText() { return *notesText_; }

private:
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::TextBox> notesText_;
};

} // namespace Morvanel::UI::Controls::IODialog
