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

    toolkit::RadioButton& GndrFemale() { return *gndrFemale_; }
    toolkit::RadioButton& GndrMale() { return *gndrMale_; }
    toolkit::TextBox& TxtAge() { return *txtAge_; }
    toolkit::TextBox& TxtSchool() { return *txtSchool_; }
    toolkit::TextBox& TxtCity() { return *txtCity_; }
    toolkit::TextBox& TxtState() { return *txtState_; }
    toolkit::TextBlock& TxtMessage() { return *txtMessage_; }
    toolkit::Button& BtnSubmit() { return *btnSubmit_; }

    // A complete submission was stored and the book unlocked: turn it forward (FlipForward).
    toolkit::Event<Enter&> Submitted;

private:
    void OnLoaded();
    void Submit();

    std::shared_ptr<toolkit::RadioButton> gndrFemale_, gndrMale_;
    std::shared_ptr<toolkit::TextBox> txtAge_, txtSchool_, txtCity_, txtState_;
    std::shared_ptr<toolkit::TextBlock> txtMessage_;
    std::shared_ptr<toolkit::Button> btnSubmit_;
};

} // namespace Morvanel::UI::Controls::Demographic
