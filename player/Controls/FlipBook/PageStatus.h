#pragma once

#include <cstdint>

namespace Morvanel::UI::Controls::FlipBook {

// State of a flip page.
enum class PageStatus : std::int32_t {
    None = 0,                   // flat page, nothing running
    Dragging = 1,               // a corner is held with the left button; the mouse is captured
    DraggingWithoutCapture = 2, // the mouse hovers a corner's grip square and the corner follows it
    DropAnimation = 3,          // the corner animates back to its place
    TurnAnimation = 4,          // the corner animates across the spine; the page turns
};

} // namespace Morvanel::UI::Controls::FlipBook
