#pragma once

#include "toolkit/core/Element.h"

namespace Morvanel::UI::Controls::Hints {

// While the pointer is over the element the command line must not pull the keyboard focus away
// (Game.IsInputFocusActive false). An element removed under the pointer gets no leave, so it hands
// the focus back when it leaves the tree.
void HoldInputFocusWhileOver(toolkit::Element& element);

} // namespace Morvanel::UI::Controls::Hints
