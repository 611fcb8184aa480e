#include "Pages/Keyboard.h"

namespace Morvanel::UI {

void Keyboard::Init(toolkit::Element& element) {
    Reset();
    element_ = &element;
    downToken_ = element.KeyDown += [&element](toolkit::KeyEventArgs& e) {
        if (!KeyDown.Empty()) KeyDown.Raise(element, e);
    };
    upToken_ = element.KeyUp += [&element](toolkit::KeyEventArgs& e) {
        if (!KeyUp.Empty()) KeyUp.Raise(element, e);
        if (!KeyPress.Empty()) KeyPress.Raise(element, e);
    };
}

void Keyboard::Reset() {
    if (!element_) return;
    element_->KeyDown.Unsubscribe(downToken_);
    element_->KeyUp.Unsubscribe(upToken_);
    element_ = nullptr;
}

} // namespace Morvanel::UI
