#pragma once

#include "CornerOrigin.h"

#include "toolkit/core/Primitives.h"

#include <optional>

namespace Morvanel::UI::Controls::FlipBook {

// Where a flip page's corners are, which can be grabbed, and where a moved corner goes.
class PageCorners {
public:
    struct Enabled {
        bool TopLeft = false;
        bool TopRight = false;
        bool BottomLeft = false;
        bool BottomRight = false;

        bool Has(CornerOrigin corner) const;
    };

    // The first enabled corner (top-left, top-right, bottom-left, bottom-right) whose grip square of
    // side `gripSize` holds p, edges included.
    static std::optional<CornerOrigin> GetCorner(toolkit::Size size, double gripSize, const Enabled& enabled,
                                                 toolkit::Point p);

    static bool IsForward(CornerOrigin corner) {
        return corner == CornerOrigin::TopRight || corner == CornerOrigin::BottomRight;
    }

    // The corner's place on the flat page, and its place after a turn, mirrored beyond the spine.
    static toolkit::Point OwnPlace(CornerOrigin corner, toolkit::Size size);
    static toolkit::Point TurnedPlace(CornerOrigin corner, toolkit::Size size);

    // Past the spine: beyond the right edge for the left corners, beyond the left edge for the right.
    static bool IsPastSpine(CornerOrigin corner, toolkit::Size size, toolkit::Point p);

    // Whether releasing a corner dragged from `origin` at r turns the page (in any enabled grip
    // square, or past the spine) rather than dropping it back; a refused forward corner drops.
    static bool TurnsOnRelease(CornerOrigin origin, toolkit::Size size, double gripSize,
                               const Enabled& enabled, toolkit::Point r, bool canFlipForward);

    // Keeps a dragged point off the bottom edge line: a y within [H - 2, H + 1] becomes H + 2.
    static toolkit::Point OffBottomEdge(toolkit::Point p, toolkit::Size size);
};

} // namespace Morvanel::UI::Controls::FlipBook
