/*
 * Hit-tests the inscribed ellipse by scaling its box to a unit circle, so an unfilled one takes
 * the mouse only on its stroke.
 */
#include "Ellipse.h"

namespace toolkit {

bool Ellipse::HitTestSelf(Point local) const {
    const double w = LayoutRect().Width, h = LayoutRect().Height;
    if (w <= 0 || h <= 0 || (!Fill() && !Stroke())) return false;
    const double dx = (local.X - w / 2) / (w / 2), dy = (local.Y - h / 2) / (h / 2);
    const double d = dx * dx + dy * dy;
    if (d > 1) return false;
    if (Fill()) return true;
    // A ring: only its stroke.
    const double t = StrokeThickness();
    const double iw = w / 2 - t, ih = h / 2 - t;
    // The stroke meets in the middle: no hole, and no division by zero below.
    if (iw <= 0 || ih <= 0) return true;
    const double ix = (local.X - w / 2) / iw, iy = (local.Y - h / 2) / ih;
    return ix * ix + iy * iy > 1;
}

} // namespace toolkit
