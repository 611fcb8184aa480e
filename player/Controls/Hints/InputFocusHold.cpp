/*
 * Ties a global input-focus flag to the pointer being over one element. The three handlers share
 * one heap-held bool, so unloading restores the flag only if the pointer was still over the
 * element.
 */
#include "InputFocusHold.h"

#include "Current/Game.h"

#include <memory>

namespace Morvanel::UI::Controls::Hints {

void HoldInputFocusWhileOver(toolkit::Element& element) {
    auto over = std::make_shared<bool>(false);
    element.MouseEnter += [over](toolkit::MouseEventArgs&) {
        *over = true;
        Current::Game::IsInputFocusActive = false;
    };
    element.MouseLeave += [over](toolkit::MouseEventArgs&) {
        *over = false;
        Current::Game::IsInputFocusActive = true;
    };
    element.Unloaded += [over] {
        if (!*over) return;
        *over = false;
        Current::Game::IsInputFocusActive = true;
    };
}

} // namespace Morvanel::UI::Controls::Hints
