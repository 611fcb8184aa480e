#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace toolkit {

class Element;
class Control;

// A look kept under a key: setters applied to an element, and for controls the looks of their
// visual states ("Normal", "MouseOver", "Pressed", "Disabled", "Focused", "Unfocused"). A state's look
// may change properties directly or begin storyboards.
struct Style {
    std::function<void(Element&)> Setters;
    std::map<std::string, std::function<void(Control&)>, std::less<>> States;
};

using StylePtr = std::shared_ptr<const Style>;

// Visual-state switching by name, as views call it.
struct VisualStateManager {
    static bool GoToState(Control& control, const std::string& state, bool useTransitions = true);
};

} // namespace toolkit
