#pragma once

#include "Shape.h"

namespace toolkit {

// A rectangle filling its box, with optional rounded corners.
class Rectangle : public Shape {
public:
    Rectangle() = default;
    double RadiusX() const { return radius_.RadiusX; }
    double RadiusY() const { return radius_.RadiusY; }
    void SetRadius(double rx, double ry);

    NodeKind Kind() const override { return NodeKind::Rect; }
    bool HitTestSelf(Point local) const override;

protected:
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;

private:
    toolkit::CornerRadius radius_;
};

} // namespace toolkit
