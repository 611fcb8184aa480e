/*
 * Draws straight-line figures, either as given or scaled to the element's box. Hit testing and
 * drawing both take their figures from RenderedGeometry, so the mouse meets the same shape that is
 * sent to the render batch.
 */
#include "Path.h"

#include <algorithm>

namespace toolkit {

Path::Path() {
    SetStretch(Stretch::None);
}

void Path::SetData(Geometry g) {
    if (data_ == g) return;
    data_ = std::move(g);
    MarkDirty(DirtyShape);
    InvalidateMeasure();
}

Geometry Path::RenderedGeometry() const {
    if (Stretch() == Stretch::None || data_.Empty()) return data_;
    const Rect b = data_.Bounds();
    const double inset = EffectiveStrokeThickness() / 2;
    const double w = std::max(0.0, LayoutRect().Width - 2 * inset),
                 h = std::max(0.0, LayoutRect().Height - 2 * inset);
    // A flat axis keeps scale 1, which avoids dividing by zero. Example across: bounds from 10 to
    // 30, box 44 wide, stroke 4 give inset 2, w 40, sx 2 and offset 2 - 20 = -18, so the figures
    // run from 2 to 42.
    double sx = b.Width > 0 ? w / b.Width : 1, sy = b.Height > 0 ? h / b.Height : 1;
    if (Stretch() == Stretch::Uniform) sx = sy = std::min(sx, sy);
    return data_.Transformed(sx, sy, inset - b.X * sx, inset - b.Y * sy);
}

bool Path::HitTestSelf(Point local) const {
    if (!Fill() && !Stroke()) return false;
    const Geometry g = RenderedGeometry();
    return (Fill() && g.FillContains(local)) || (Stroke() && g.StrokeContains(local, StrokeThickness()));
}

Size Path::MeasureOverride(Size) {
    if (Stretch() != Stretch::None || data_.Empty()) return {0, 0};
    const Rect b = data_.Bounds();
    // The extent counts from the origin, not from the figures' left edge: figures from 10 to 30
    // want a width of 30.
    return {std::max(0.0, b.Right()), std::max(0.0, b.Bottom())};
}

Size Path::ArrangeOverride(Size finalSize) {
    // Stretched figures follow the box.
    if (Stretch() != Stretch::None && finalSize != RenderSize()) MarkDirty(DirtyShape);
    return finalSize;
}

void Path::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    Shape::EmitContent(batch, dirty);
    if (dirty & DirtyShape) batch.push_back({OpCode::PathData, Id(), RenderedGeometry()});
}

} // namespace toolkit
