#pragma once

#include "Enums.h"
#include "KeyCodes.h"
#include "Primitives.h"

#include <string>

namespace toolkit {

class Element;

// Arguments of mouse events. They are values that stay valid after the event (a handler may keep the
// last move and ask for positions later): GetPosition maps the root position through the element's
// current transforms.
class MouseEventArgs {
public:
    MouseEventArgs() = default;
    explicit MouseEventArgs(Point rootPosition, bool leftButton = false, Element* source = nullptr)
        : root_(rootPosition), left_(leftButton), source_(source) {}

    // Position relative to `relativeTo` (its layout box, render transforms inverted); nullptr = the
    // surface the root is drawn into. Works outside the element's bounds (during capture).
    Point GetPosition(const Element* relativeTo) const;
    Point RootPosition() const { return root_; }
    bool LeftButton() const { return left_; }
    // The element the event was first raised on (the hit element, or the captor).
    Element* OriginalSource() const { return source_; }

    bool Handled = false;

private:
    Point root_;
    bool left_ = false;
    Element* source_ = nullptr;
};

using MouseButtonEventArgs = MouseEventArgs;

struct MouseWheelEventArgs : MouseEventArgs {
    using MouseEventArgs::MouseEventArgs;
    double Delta = 0; // positive = wheel turned away from the user (scroll up)
};

// Key events carry the browser key code; the ones the player reads are named in KeyCodes.h.
struct KeyEventArgs {
    int Key = 0;
    std::uint8_t Modifiers = ModifierNone;
    bool Handled = false;
    Element* OriginalSource = nullptr;
    // What a key down types when its default is left to the page (UTF-8, one character); empty for
    // keys that type nothing (Enter, arrows, a key held with Ctrl or Alt) and for every key up.
    std::string Text{};

    // Whether the key presses the focused element `self` as a click would: Enter or Space alone.
    bool PressesButton(const Element* self) const {
        return OriginalSource == self && Modifiers == ModifierNone &&
               (Key == Keys::Enter || Key == Keys::Space);
    }
};

} // namespace toolkit
