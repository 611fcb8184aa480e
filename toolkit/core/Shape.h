#pragma once

#include "Brush.h"
#include "Element.h"

namespace toolkit {

// Base of the drawn shapes: fill, stroke, thickness, caps and joins. A shape takes the mouse where it
// is filled (any fill brush, even transparent) or stroked.
class Shape : public Element {
public:
    const BrushPtr& Fill() const { return fill_; }
    void SetFill(BrushPtr b);
    const BrushPtr& Stroke() const { return stroke_; }
    void SetStroke(BrushPtr b);
    double StrokeThickness() const { return thickness_; }
    void SetStrokeThickness(double t);
    PenLineCap StrokeLineCap() const { return cap_; }
    void SetStrokeLineCap(PenLineCap c);
    PenLineJoin StrokeLineJoin() const { return join_; }
    void SetStrokeLineJoin(PenLineJoin j);
    toolkit::Stretch Stretch() const { return stretch_; }
    void SetStretch(toolkit::Stretch s);

protected:
    Shape() = default;
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;
    double EffectiveStrokeThickness() const { return stroke_ ? thickness_ : 0; }

private:
    BrushPtr fill_, stroke_;
    double thickness_ = 1;
    PenLineCap cap_ = PenLineCap::Flat;
    PenLineJoin join_ = PenLineJoin::Miter;
    toolkit::Stretch stretch_ = Stretch::Fill;
};

} // namespace toolkit
