#pragma once

#include "CornerOrigin.h"

#include "toolkit/core/Primitives.h"

namespace Morvanel::UI::Controls::FlipBook {

// Places a gradient axis perpendicular to a fold line that cuts the axes of a corner's frame at
// (x, 0) and (0, y); the result is relative to the control's size.
class LinearGradientHelper {
public:
    struct Axis {
        toolkit::Point Start;
        toolkit::Point End;
    };

    // From the fold line, r1 + r2 pixels further away from the corner.
    static Axis ComputePoints(double controlWidth, double controlHeight, double x, double y, double r1,
                              double r2, CornerOrigin fromCorner);
    // From the fold line, r1 + r2 pixels towards the corner.
    static Axis ComputePointsFromTop(double controlWidth, double controlHeight, double x, double y, double r1,
                                     double r2, CornerOrigin fromCorner);

private:
    static Axis Compute(double controlWidth, double controlHeight, double x, double y, double shift,
                        CornerOrigin fromCorner);
};

} // namespace Morvanel::UI::Controls::FlipBook
