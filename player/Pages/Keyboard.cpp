#include "Pages/Keyboard.h"

#include "Current/Game.h"

namespace Morvanel::UI {

void Keyboard::Init(toolkit::Element& element) {
    Reset();
    s_followed = element.weak_from_this();
    // While a dialog is up its keys are not the story's: no key down or press reaches the story page
    // or the "More" prompt. Releases still pass, so no modifier stays held.
    s_downToken = element.KeyDown += [&element](toolkit::KeyEventArgs& e) {
        if (!KeyDown.Empty() && !Current::Game::IsDialogUp()) KeyDown.Raise(element, e);
    };
    s_upToken = element.KeyUp += [&element](toolkit::KeyEventArgs& e) {
        if (!KeyUp.Empty()) KeyUp.Raise(element, e);
        if (!KeyPress.Empty() && !Current::Game::IsDialogUp()) KeyPress.Raise(element, e);
    };
}

void Keyboard::Reset() {
    // A surface that is gone (a finished run) has taken its subscriptions with it.
    if (const auto element = s_followed.lock()) {
        element->KeyDown.Unsubscribe(s_downToken);
        element->KeyUp.Unsubscribe(s_upToken);
    }
    s_followed.reset();
}

} // namespace Morvanel::UI
