/*
 * Builds and combines affine transforms for points treated as row vectors, so a chain of Then
 * calls applies from left to right. Rotation and skew move the centre to the origin, transform,
 * and move it back; the composite transform chains all four steps this way.
 */
#include "Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace toolkit {

namespace {
double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
} // namespace

Matrix Matrix::Scaling(double sx, double sy, double cx, double cy) {
    // The offset keeps the centre fixed: with sx 2 and cx 10 it is -10, so x 10 maps to 20 - 10 =
    // 10.
    return {sx, 0, 0, sy, cx - sx * cx, cy - sy * cy};
}

Matrix Matrix::Rotation(double degrees, double cx, double cy) {
    const double c = std::cos(Radians(degrees));
    const double s = std::sin(Radians(degrees));
    return Translation(-cx, -cy).Then({c, s, -s, c, 0, 0}).Then(Translation(cx, cy));
}

Matrix Matrix::Skewing(double degreesX, double degreesY, double cx, double cy) {
    const Matrix skew{1, std::tan(Radians(degreesY)), std::tan(Radians(degreesX)), 1, 0, 0};
    return Translation(-cx, -cy).Then(skew).Then(Translation(cx, cy));
}

Matrix Matrix::Then(const Matrix& n) const {
    return {M11 * n.M11 + M12 * n.M21,
            M11 * n.M12 + M12 * n.M22,
            M21 * n.M11 + M22 * n.M21,
            M21 * n.M12 + M22 * n.M22,
            OffsetX * n.M11 + OffsetY * n.M21 + n.OffsetX,
            OffsetX * n.M12 + OffsetY * n.M22 + n.OffsetY};
}

std::optional<Matrix> Matrix::Inverse() const {
    const double det = M11 * M22 - M12 * M21;
    // A scale of 0 flattens the plane, so no inverse exists; callers must handle nullopt.
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    const double i11 = M22 / det, i12 = -M12 / det, i21 = -M21 / det, i22 = M11 / det;
    // The offset is undone after the linear part: scale 2 with offset 10 inverts to scale 0.5 with
    // offset -5, taking 30 back to 10.
    return Matrix{i11, i12, i21, i22, -(OffsetX * i11 + OffsetY * i21), -(OffsetX * i12 + OffsetY * i22)};
}

Rect Matrix::TransformBounds(const Rect& r) const {
    const Point corners[] = {Transform({r.X, r.Y}), Transform({r.Right(), r.Y}), Transform({r.X, r.Bottom()}),
                             Transform({r.Right(), r.Bottom()})};
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    double minX = corners[0].X, maxX = corners[0].X, minY = corners[0].Y, maxY = corners[0].Y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Matrix CompositeTransform::ToMatrix() const {
    return Matrix::Scaling(ScaleX, ScaleY, CenterX, CenterY)
        .Then(Matrix::Skewing(SkewX, SkewY, CenterX, CenterY))
        .Then(Matrix::Rotation(Rotation, CenterX, CenterY))
        .Then(Matrix::Translation(TranslateX, TranslateY));
}

} // namespace toolkit
