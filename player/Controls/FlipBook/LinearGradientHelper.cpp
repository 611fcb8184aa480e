/*
 * Turns the two cuts of a fold line into the start and end of a gradient axis, as fractions of the
 * control's size. Both public functions end in Compute and differ only in the sign of the shift.
 * Compute works with the corner as origin and mirrors the result into the control's coordinates at
 * the end.
 */
#include "LinearGradientHelper.h"

#include <cmath>

namespace Morvanel::UI::Controls::FlipBook {

LinearGradientHelper::Axis LinearGradientHelper::ComputePoints(double controlWidth, double controlHeight,
                                                               double x, double y, double r1, double r2,
                                                               CornerOrigin fromCorner) {
    return Compute(controlWidth, controlHeight, x, y, r1 + r2, fromCorner);
}

LinearGradientHelper::Axis LinearGradientHelper::ComputePointsFromTop(double controlWidth,
                                                                      double controlHeight, double x,
                                                                      double y, double r1, double r2,
                                                                      CornerOrigin fromCorner) {
    return Compute(controlWidth, controlHeight, x, y, -(r1 + r2), fromCorner);
}

LinearGradientHelper::Axis LinearGradientHelper::Compute(double cw, double ch, double x, double y,
                                                         double shift, CornerOrigin fromCorner) {
    // The foot of the perpendicular from the corner onto the fold line, then moved along it.
    const double a = -x / y;
    // The fold is X = a * Y + x, so its perpendicular through the corner is Y = -a * X. Neither
    // cut may be 0, as y divides above and the distance oc1 divides below.
    const double a2 = -a;
    double xc1 = x / (1 - a * a2);
    double yc1 = a2 * xc1;
    const double oc1 = std::sqrt(xc1 * xc1 + yc1 * yc1);
    // Scaling from the corner keeps the end on the perpendicular. Cuts 30 and 40 give the foot
    // (19.2, 14.4) at distance 24; a shift of 12 gives factor 1.5 and the end (28.8, 21.6) at
    // distance 36.
    const double factor = 1 + shift / oc1;
    double xc2 = xc1 * factor;
    double yc2 = yc1 * factor;
    if (fromCorner == CornerOrigin::TopRight || fromCorner == CornerOrigin::BottomRight) {
        xc1 = cw - xc1;
        xc2 = cw - xc2;
    }
    if (fromCorner == CornerOrigin::BottomLeft || fromCorner == CornerOrigin::BottomRight) {
        yc1 = ch - yc1;
        yc2 = ch - yc2;
    }
    return {{xc1 / cw, yc1 / ch}, {xc2 / cw, yc2 / ch}};
}

} // namespace Morvanel::UI::Controls::FlipBook
