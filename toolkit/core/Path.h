#pragma once

#include "Shape.h"

namespace toolkit {

// Straight-line figures. With Stretch None the figures are drawn as given (the element wants their
// bottom-right extent); with Fill the figures' bounds are scaled to the box (inset by half the
// stroke thickness).
class Path : public Shape {
public:
    Path();
    const Geometry& Data() const { return data_; }
    void SetData(Geometry g);
    // The figures as drawn in the element's box.
    Geometry RenderedGeometry() const;

    NodeKind Kind() const override { return NodeKind::Path; }
    bool HitTestSelf(Point local) const override;

protected:
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;

private:
    Geometry data_;
};

} // namespace toolkit
