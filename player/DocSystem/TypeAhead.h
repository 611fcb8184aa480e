#pragma once

#include "toolkit/core/InputArgs.h"

#include <deque>
#include <string>

namespace Morvanel::UI::DocSystem {

// One key the reader typed: its browser key code and what it types (empty for Enter and Backspace).
struct TypedKey {
    int Key = 0;
    std::string Text;
};

// The keys the reader types while no command line can take them, oldest first. The document keeps
// them here and hands them to the next command line once it stands (Document::KeyTyped).
class TypeAhead {
public:
    // A key the command line would take: one that types a character, Enter or Backspace, without
    // Ctrl or Alt (those are the page's and the browser's own keys).
    static bool IsTyping(const toolkit::KeyEventArgs& e);

    void Keep(TypedKey key) { keys_.push_back(std::move(key)); }
    bool Empty() const { return keys_.empty(); }
    // A line is being typed ahead: the last key kept is not an Enter.
    bool MidLine() const;
    // Takes the oldest key out; the type-ahead must not be empty.
    TypedKey Take();

private:
    std::deque<TypedKey> keys_;
};

} // namespace Morvanel::UI::DocSystem
