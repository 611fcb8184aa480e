/*
 * Holds the paint settings shared by shapes and reports their changes. A setter ignores an equal
 * value, otherwise marks what must be sent again, and asks for a new measure where the size may
 * change. EmitContent turns those marks into render commands.
 */
#include "Shape.h"

namespace toolkit {

void Shape::SetFill(BrushPtr b) {
    if (fill_ == b) return;
    fill_ = std::move(b);
    MarkDirty(DirtyFill);
}

void Shape::SetStroke(BrushPtr b) {
    if (stroke_ == b) return;
    // True when a stroke appears or disappears, since EffectiveStrokeThickness then switches
    // between 0 and thickness_; swapping one brush for another leaves the geometry alone.
    const bool thicknessMatters = !stroke_ != !b;
    stroke_ = std::move(b);
    MarkDirty(thicknessMatters ? DirtyStroke | DirtyShape : std::uint32_t{DirtyStroke});
    if (thicknessMatters) InvalidateMeasure();
}

void Shape::SetStrokeThickness(double t) {
    if (thickness_ == t) return;
    thickness_ = t;
    MarkDirty(DirtyStroke | DirtyShape);
    InvalidateMeasure();
}

void Shape::SetStrokeLineCap(PenLineCap c) {
    if (cap_ == c) return;
    cap_ = c;
    MarkDirty(DirtyStroke);
}

void Shape::SetStrokeLineJoin(PenLineJoin j) {
    if (join_ == j) return;
    join_ = j;
    MarkDirty(DirtyStroke);
}

void Shape::SetStretch(toolkit::Stretch s) {
    if (stretch_ == s) return;
    stretch_ = s;
    MarkDirty(DirtyShape);
    InvalidateMeasure();
}

void Shape::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    // A full emission leaves out null brushes; a later change sends the null too, so it replaces
    // the brush sent before.
    const bool fresh = dirty == DirtyAll;
    if (dirty & DirtyFill)
        if (!fresh || fill_) batch.push_back({OpCode::Fill, Id(), fill_});
    if (dirty & DirtyStroke)
        if (!fresh || stroke_)
            batch.push_back({OpCode::Stroke, Id(), StrokeArgs{stroke_, thickness_, cap_, join_}});
}

} // namespace toolkit
