#include "Pages/Keyboard.h"

#include "Current/Game.h"

namespace Morvanel::UI {

void Keyboard::Init(toolkit::Element& element) {
    Reset();
    followed_ = element.weak_from_this();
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
    // A surface that is gone (a finished run) has taken its subscriptions with it.
    if (const auto element = followed_.lock()) {
        element->KeyDown.Unsubscribe(downToken_);
        element->KeyUp.Unsubscribe(upToken_);
    }
    followed_.reset();
}

} // namespace Morvanel::UI
