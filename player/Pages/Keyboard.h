#pragma once

#include "toolkit/core/Element.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/InputArgs.h"

#include <memory>

namespace Morvanel::UI {

// The process-wide keyboard hub, fed by the master surface: anyone can follow the keys without
// holding on to a control. Every key release raises KeyUp and then KeyPress with the same arguments.
class Keyboard {
public:
    using KeyEvent = toolkit::Event<toolkit::Element&, toolkit::KeyEventArgs&>;

    // Follows the element's keys. Called on every loaded event of the surface: the earlier element
    // is let go first, so the hub never raises an event twice for one key.
    static void Init(toolkit::Element& element);
    // Lets the element go (a new run, for tests).
    static void Reset();
    static toolkit::Element* Element() { return s_followed.lock().get(); }

    static inline KeyEvent KeyDown;
    static inline KeyEvent KeyUp;
    static inline KeyEvent KeyPress;

private:
    static inline std::weak_ptr<toolkit::Element> s_followed;
    static inline toolkit::Event<toolkit::KeyEventArgs&>::Token s_downToken = 0;
    static inline toolkit::Event<toolkit::KeyEventArgs&>::Token s_upToken = 0;
};

} // namespace Morvanel::UI
