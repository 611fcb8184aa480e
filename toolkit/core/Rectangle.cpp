/*
 * Hit-tests and emits a rectangle with optional elliptical corners. The radii are stored as given
 * and cut to half the box only during the hit test.
 */
#include "Rectangle.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

void Rectangle::SetRadius(double rx, double ry) {
    const toolkit::CornerRadius r{rx, ry};
    if (radius_ == r) return;
    radius_ = r;
    MarkDirty(DirtyShape);
}

bool Rectangle::HitTestSelf(Point local) const {
    const double w = LayoutRect().Width, h = LayoutRect().Height;
    if (!Rect{0, 0, w, h}.Contains(local)) return false;
    if (!Fill() && !Stroke()) return false;
    if (!Fill()) {
        const double t = StrokeThickness();
        // Without a fill, only the band of the stroke's thickness inside the edge is hit.
        return !Rect{t, t, w - 2 * t, h - 2 * t}.Contains(local);
    }
    // Outside a rounded corner's ellipse the rectangle is not there.
    const double rx = std::min(radius_.RadiusX, w / 2), ry = std::min(radius_.RadiusY, h / 2);
    if (rx <= 0 || ry <= 0) return true;
    // Takes the nearest corner centre, or the point's own coordinate between the corners. In a 100
    // by 40 box with radii 10, point (2, 2) gives dx = dy = -0.8, sum 1.28: a miss.
    const double cx = local.X < rx ? rx : (local.X > w - rx ? w - rx : local.X);
    const double cy = local.Y < ry ? ry : (local.Y > h - ry ? h - ry : local.Y);
    const double dx = (local.X - cx) / rx, dy = (local.Y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

void Rectangle::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    Shape::EmitContent(batch, dirty);
    // A full emission leaves out zero radii, but a later change back to zero must be sent.
    if (dirty & DirtyShape)
        if (dirty != DirtyAll || radius_ != toolkit::CornerRadius{})
            batch.push_back({OpCode::Radius, Id(), radius_});
}

} // namespace toolkit
