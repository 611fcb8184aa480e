#include "Pages/Keyboard.h"

#include "Current/Game.h"

namespace Morvanel::UI {

void Keyboard::Init(toolkit::Element& element) {
    Reset();
    element_ = &element;
    // While a dialog is up its keys are not the story's: no key down or press reaches the story page
    // or the "More" prompt. Releases still pass, so no modifier stays held.
    downToken_ = element.KeyDown += [&element](toolkit::KeyEventArgs& e) {
        if (!KeyDown.Empty() && !Current::Game::IsDialogUp()) KeyDown.Raise(element, e);
    };
    upToken_ = element.KeyUp += [&element](toolkit::KeyEventArgs& e) {
        if (!KeyUp.Empty()) KeyUp.Raise(element, e);
        if (!KeyPress.Empty() && !Current::Game::IsDialogUp()) KeyPress.Raise(element, e);
    };
}

void Keyboard::Reset() {
    if (!element_) return;
    element_->KeyDown.Unsubscribe(downToken_);
    element_->KeyUp.Unsubscribe(upToken_);
    element_ = nullptr;
}

} // namespace Morvanel::UI
