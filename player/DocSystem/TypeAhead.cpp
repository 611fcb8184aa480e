/*
 * Decides which keys count as typing and hands kept ones back oldest first.
 */
#include "TypeAhead.h"

#include "toolkit/core/KeyCodes.h"

namespace Morvanel::UI::DocSystem {

bool TypeAhead::IsTyping(const toolkit::KeyEventArgs& e) {
    if ((e.Modifiers & (toolkit::ModifierAlt | toolkit::ModifierControl)) != 0) return false;
    return !e.Text.empty() || e.Key == toolkit::Keys::Enter || e.Key == toolkit::Keys::Backspace;
}

bool TypeAhead::MidLine() const {
    return !keys_.empty() && keys_.back().Key != toolkit::Keys::Enter;
}

TypedKey TypeAhead::Take() {
    // Moved out before pop_front destroys the element; front on an empty deque is undefined
    // behaviour.
    TypedKey key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

} // namespace Morvanel::UI::DocSystem
