#pragma once

#include "Primitives.h"

#include <optional>

namespace toolkit {

// A 2-D affine transform mapping (x, y) to (M11 x + M21 y + OffsetX, M12 x + M22 y + OffsetY), the same
// layout as CSS matrix(a=M11, b=M12, c=M21, d=M22, e=OffsetX, f=OffsetY).
struct Matrix {
    double M11 = 1, M12 = 0, M21 = 0, M22 = 1, OffsetX = 0, OffsetY = 0;

    static Matrix Identity() { return {}; }
    static Matrix Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix Scaling(double sx, double sy, double cx = 0, double cy = 0);
    static Matrix Rotation(double degrees, double cx = 0, double cy = 0);
    static Matrix Skewing(double degreesX, double degreesY, double cx = 0, double cy = 0);

    bool IsIdentity() const { return *this == Matrix{}; }
    Point Transform(Point p) const {
        return {M11 * p.X + M21 * p.Y + OffsetX, M12 * p.X + M22 * p.Y + OffsetY};
    }
    // The bounding box of the transformed rectangle.
    Rect TransformBounds(const Rect& r) const;
    std::optional<Matrix> Inverse() const;

    // `Then`: first this, then `next` (a.Then(b) maps p to b(a(p))).
    Matrix Then(const Matrix& next) const;

    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// Scale, skew, rotate, then translate, all about (CenterX, CenterY): the usual composite render transform.
struct CompositeTransform {
    double ScaleX = 1, ScaleY = 1;
    double SkewX = 0, SkewY = 0;
    double Rotation = 0;
    double TranslateX = 0, TranslateY = 0;
    double CenterX = 0, CenterY = 0;

    Matrix ToMatrix() const;
    friend bool operator==(const CompositeTransform&, const CompositeTransform&) = default;
};

} // namespace toolkit
