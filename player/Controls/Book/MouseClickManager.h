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
    bool Clicked() const { return clicked_; }
    toolkit::Element* Control() const { return control_; }

    toolkit::Event<toolkit::Element*, const toolkit::MouseButtonEventArgs&> Click;
    toolkit::Event<toolkit::Element*, const toolkit::MouseButtonEventArgs&> DoubleClick;

private:
    toolkit::Element* control_;
    int timeout_;
    bool clicked_ = false;
    toolkit::Element* sender_ = nullptr;
    toolkit::MouseButtonEventArgs args_;
    toolkit::Owned<toolkit::DispatcherTimer> timer_;
};

} // namespace Morvanel::UI::Controls
