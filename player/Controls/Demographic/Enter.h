#pragma once

#include "toolkit/core/Button.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/RadioButton.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/core/TextBox.h"

#include <memory>

namespace Morvanel::UI::Controls::Demographic {

// The optional player survey beside the book's front page. With the game setting LogEnabled it
// shows at every start, pre-filled from a stored record, and only a complete submission unlocks
// the book (MaxPageIndex 3, then Submitted: the book turns one step forward). Without it the form
// collapses itself when loaded and reads nothing.
class Enter : public toolkit::UserControl {
public:
    Enter();

    toolkit::RadioButton& GndrFemale() { return *_gndrFemale; }
    toolkit::RadioButton& GndrMale() { return *_gndrMale; }
    toolkit::TextBox& TxtAge() { return *_txtAge; }
    toolkit::TextBox& TxtSchool() { return *_txtSchool; }
    toolkit::TextBox& TxtCity() { return *_txtCity; }
    toolkit::TextBox& TxtState() { return *_txtState; }
    toolkit::TextBlock& TxtMessage() { return *_txtMessage; }
    toolkit::Button& BtnSubmit() { return *_btnSubmit; }

    // A complete submission was stored and the book unlocked: turn it forward (FlipForward).
    toolkit::Event<Enter&> Submitted;

private:
    void OnLoaded();
    void Submit();

    std::shared_ptr<toolkit::RadioButton> _gndrFemale, _gndrMale;
    std::shared_ptr<toolkit::TextBox> _txtAge, _txtSchool, _txtCity, _txtState;
    std::shared_ptr<toolkit::TextBlock> _txtMessage;
    std::shared_ptr<toolkit::Button> _btnSubmit;
};

} // namespace Morvanel::UI::Controls::Demographic
