#pragma once

#include <cstdint>

namespace Morvanel::UI::Controls::FlipBook {

// The page corner being moved.
enum class CornerOrigin : std::int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// The left corners belong to the left flip page, whose spine is its right edge.
inline bool IsLeftCorner(CornerOrigin corner) {
    return corner == CornerOrigin::TopLeft || corner == CornerOrigin::BottomLeft;
}
inline bool IsBottomCorner(CornerOrigin corner) {
    return corner == CornerOrigin::BottomLeft || corner == CornerOrigin::BottomRight;
}

} // namespace Morvanel::UI::Controls::FlipBook
