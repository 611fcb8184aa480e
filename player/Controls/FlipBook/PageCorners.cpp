/*
 * Answers the geometric questions of a curling page without keeping any state. GetCorner tests a
 * point against the grip squares, IsPastSpine tests it against the spine, and TurnsOnRelease
 * combines both to choose between a turn and a drop. OwnPlace and TurnedPlace give the end points
 * of those two movements.
 */
#include "PageCorners.h"

#include <array>

namespace Morvanel::UI::Controls::FlipBook {

using toolkit::Point;
using toolkit::Size;

bool PageCorners::Enabled::Has(CornerOrigin corner) const {
    switch (corner) {
    case CornerOrigin::TopLeft:
        return TopLeft;
    case CornerOrigin::TopRight:
        return TopRight;
    case CornerOrigin::BottomLeft:
        return BottomLeft;
    case CornerOrigin::BottomRight:
        return BottomRight;
    }
    return false;
}

std::optional<CornerOrigin> PageCorners::GetCorner(Size size, double gripSize, const Enabled& enabled,
                                                   Point p) {
    constexpr std::array order{CornerOrigin::TopLeft, CornerOrigin::TopRight, CornerOrigin::BottomLeft,
                               CornerOrigin::BottomRight};
    for (const auto corner : order) {
        if (!enabled.Has(corner)) continue;
        // On a page 400 wide with 50-pixel grips, a right corner's square spans x from 350 to 400.
        // Where enabled squares overlap, the earlier corner in the order wins.
        const double left = IsLeftCorner(corner) ? 0 : size.Width - gripSize;
        const double top = IsBottomCorner(corner) ? size.Height - gripSize : 0;
        if (p.X >= left && p.X <= left + gripSize && p.Y >= top && p.Y <= top + gripSize) return corner;
    }
    return std::nullopt;
}

Point PageCorners::OwnPlace(CornerOrigin corner, Size size) {
    return {IsLeftCorner(corner) ? 0 : size.Width, IsBottomCorner(corner) ? size.Height : 0};
}

Point PageCorners::TurnedPlace(CornerOrigin corner, Size size) {
    // With a width of 400, a left corner ends at x = 800 and a right one at x = -400.
    return {IsLeftCorner(corner) ? 2 * size.Width : -size.Width, IsBottomCorner(corner) ? size.Height : 0};
}

bool PageCorners::IsPastSpine(CornerOrigin corner, Size size, Point p) {
    return IsLeftCorner(corner) ? p.X > size.Width : p.X < 0;
}

bool PageCorners::TurnsOnRelease(CornerOrigin origin, Size size, double gripSize, const Enabled& enabled,
                                 Point r, bool canFlipForward) {
    const auto corner = GetCorner(size, gripSize, enabled, r);
    // The square under the release point counts here, not the one the drag began in.
    if (corner && IsForward(*corner) && !canFlipForward) return false;
    return corner.has_value() || IsPastSpine(origin, size, r);
}

Point PageCorners::OffBottomEdge(Point p, Size size) {
    // With a height of 600, a y of 599 becomes 602 while 597 stays.
    if (p.Y >= size.Height - 2 && p.Y <= size.Height + 1) p.Y = size.Height + 2;
    return p;
}

} // namespace Morvanel::UI::Controls::FlipBook
