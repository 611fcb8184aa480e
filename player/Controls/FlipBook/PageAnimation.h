#pragma once

#include "CornerOrigin.h"

#include "toolkit/core/Primitives.h"

namespace Morvanel::UI::Controls::FlipBook {

// The timing and paths of a flip page's drop, turn and automatic turn.
class PageAnimation {
public:
    // Milliseconds of a turn after a release, of the drop when the mouse leaves, and the drop's base.
    static constexpr int Duration = 200;

    // How long a corner released at p takes to fall back: about 100 ms near its own edge, 200 ms
    // at the spine; at or below 0 it completes at the first tick.
    static int DropDuration(CornerOrigin corner, toolkit::Size size, toolkit::Point p);

    // Linear interpolation per coordinate (drops and turns).
    static toolkit::Point Linear(toolkit::Point from, toolkit::Point to, double percent);

    // The automatic turn's arc: x moves linearly while the corner rises by a quarter of the page
    // height where it crosses the spine and lies on the edge line at both ends.
    static toolkit::Point Arc(CornerOrigin corner, toolkit::Size size, toolkit::Point from, toolkit::Point to,
                              double percent);

    // Rounding half to even, as the drop duration is converted to whole milliseconds.
    static int RoundHalfToEven(double value);
};

// The corner hint's wobble: a point that swings diagonally in steps of 0.5 between -0.5 and 10.5
// pixels inside the bottom-right grip square.
class CornerHint {
public:
    // The next point to draw for a page of `size` with grip squares of `gripSize`.
    toolkit::Point Next(toolkit::Size size, double gripSize);

private:
    double count_ = 0;
    double direction_ = 0.5;
};

} // namespace Morvanel::UI::Controls::FlipBook
