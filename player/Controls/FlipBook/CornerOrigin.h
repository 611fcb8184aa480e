#pragma once

#include <cstdint>

namespace Morvanel::UI::Controls::FlipBook {

// The page corner being moved.
enum class CornerOrigin : std::int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

} // namespace Morvanel::UI::Controls::FlipBook
