#pragma once

#include "toolkit/core/DispatcherTimer.h"
#include "toolkit/core/Element.h"
#include "toolkit/core/Owned.h"

#include <memory>

namespace Morvanel::UI::Controls {

// Tells a single click from a double click: a second click within the timeout is a double click,
// a lone click is reported when the timeout has passed.
class MouseClickManager {
public:
    MouseClickManager(toolkit::Element* control, int timeoutMs);
    MouseClickManager(const MouseClickManager&) = delete;
    MouseClickManager& operator=(const MouseClickManager&) = delete;

    void HandleClick(toolkit::Element* sender, const toolkit::MouseButtonEventArgs& args);
    bool Clicked() const { return _clicked; }
    toolkit::Element* Control() const { return _control; }

    toolkit::Event<toolkit::Element*, const toolkit::MouseButtonEventArgs&> Click;
    toolkit::Event<toolkit::Element*, const toolkit::MouseButtonEventArgs&> DoubleClick;

private:
    toolkit::Element* _control;
    int _timeout;
    bool _clicked = false;
    toolkit::Element* _sender = nullptr;
    toolkit::MouseButtonEventArgs _args;
    toolkit::Owned<toolkit::DispatcherTimer> _timer;
};

} // namespace Morvanel::UI::Controls
