#include "CurlGeometry.h"

#include "LinearGradientHelper.h"

#include <cmath>
#include <vector>

namespace Morvanel::UI::Controls::FlipBook {

using toolkit::PathFigure;
using toolkit::Point;
using toolkit::Size;

namespace {

// Maps between the flip page and the frame of the top-right corner (and back: the mapping is its own
// inverse).
Point ToTopRightFrame(Point p, Size size, CornerOrigin origin) {
    if (IsLeftCorner(origin)) p.X = size.Width - p.X;
    if (IsBottomCorner(origin)) p.Y = size.Height - p.Y;
    return p;
}

PathFigure ToTopRightFrame(PathFigure figure, Size size, CornerOrigin origin) {
    figure.StartPoint = ToTopRightFrame(figure.StartPoint, size, origin);
    for (auto& point : figure.Points)
        point = ToTopRightFrame(point, size, origin);
    return figure;
}

CornerOrigin HorizontallyOpposite(CornerOrigin origin) {
    switch (origin) {
    case CornerOrigin::TopLeft:
        return CornerOrigin::TopRight;
    case CornerOrigin::TopRight:
        return CornerOrigin::TopLeft;
    case CornerOrigin::BottomLeft:
        return CornerOrigin::BottomRight;
    case CornerOrigin::BottomRight:
        return CornerOrigin::BottomLeft;
    }
    return origin;
}

PathFigure Closed(Point start, std::vector<Point> points) {
    PathFigure figure;
    figure.StartPoint = start;
    figure.Points = std::move(points);
    figure.IsClosed = true;
    return figure;
}

PathFigure Triangle(Point a, Point b, Point c) {
    return Closed(a, {b, c});
}

// The leaf's clip: the triangle the fold line cuts off, in the leaf's own (mirrored) coordinates.
PathFigure LeafClip(CornerOrigin origin, bool negative, double W, double H, double b, double h1, double l1) {
    switch (origin) {
    case CornerOrigin::BottomRight:
        return negative ? Triangle({0, H}, {W - l1, H}, {0, h1}) : Triangle({0, 0}, {W - b, 0}, {0, h1});
    case CornerOrigin::TopLeft:
        return negative ? Triangle({W, 0}, {l1, 0}, {W, H - h1}) : Triangle({W, H}, {b, H}, {W, H - h1});
    case CornerOrigin::BottomLeft:
        return negative ? Triangle({W, H}, {l1, H}, {W, h1}) : Triangle({W, 0}, {b, 0}, {W, h1});
    case CornerOrigin::TopRight:
        return negative ? Triangle({0, 0}, {W - l1, 0}, {0, H - h1})
                        : Triangle({0, H}, {W - b, H}, {0, H - h1});
    }
    return {};
}

PathFigure MirroredHorizontally(PathFigure figure, double W) {
    figure.StartPoint.X = W - figure.StartPoint.X;
    for (auto& point : figure.Points)
        point.X = W - point.X;
    return figure;
}

} // namespace

void CurlGeometry::CheckParams(Size size, Point& p, CornerOrigin origin) {
    const double W = size.Width;
    const double H = size.Height;
    Point q = ToTopRightFrame(p, size, origin);
    if (q.Y == 0) q.Y = Epsilon;
    if (q.X == 0) q.X = Epsilon;
    if (q.Y > 0) {
        // Below the top edge: no further from the spine's top than the page is wide.
        const double d = std::sqrt(q.X * q.X + q.Y * q.Y);
        if (d > W) q = {q.X * W / d, q.Y * W / d};
    } else {
        // Above it: along the ray from the spine's top, no further from the spine's bottom than the
        // page diagonal.
        const double R = std::sqrt(W * W + H * H);
        const double A = q.Y * q.Y / (q.X * q.X) + 1;
        const double B = -2 * q.Y * H / q.X;
        const double C = H * H - R * R;
        const double delta = B * B - 4 * A * C;
        const double t = q.X > 0 ? (-B + std::sqrt(delta)) / (2 * A) : (-B - std::sqrt(delta)) / (2 * A);
        if (std::abs(t) < std::abs(q.X)) q = {t, q.Y * t / q.X};
    }
    if (W - q.X == q.Y) q.X += Epsilon;
    p = ToTopRightFrame(q, size, origin);
}

std::optional<PageParameters> CurlGeometry::ComputePage(Size size, Point p, CornerOrigin origin) {
    // A corner resting at its own place draws nothing; the constraint would otherwise turn it into a
    // fold a fraction of a pixel wide.
    if (p == ToTopRightFrame(Point{size.Width, 0}, size, origin)) return std::nullopt;
    CheckParams(size, p, origin);
    const double W = size.Width;
    const double H = size.Height;
    const double x = p.X;
    const double y = p.Y;
    PageParameters parameters(size);
    parameters.Page0ShadowOpacity = 1;

    // The frame where the corner's own place is (W, H) and the spine is x = 0.
    const double xn = IsLeftCorner(origin) ? W - x : x;
    const double yn = IsBottomCorner(origin) ? y : H - y;
    if (xn >= W) return std::nullopt;

    // The fold line X = a * Y + b, the perpendicular bisector from (W, H) to the corner.
    const double a = (H - yn) / (xn - W);
    const double b = (W + xn) / 2 - a * (H + yn) / 2;
    const double h1 = (W - b) / a;
    const double l1 = a * H + b;

    double angle = std::atan((W - xn) / (h1 - yn)) * 180 / Pi;
    if (a < 0 && yn < h1) angle -= 180;

    const bool leftSide = IsLeftCorner(origin);
    const bool bottom = IsBottomCorner(origin);
    parameters.Page1RotateAngle =
        (origin == CornerOrigin::BottomRight || origin == CornerOrigin::TopLeft) ? -angle : angle;
    parameters.Page1RotateCenterX = x;
    parameters.Page1RotateCenterY = y;
    parameters.Page1TranslateX = leftSide ? x - W : x;
    parameters.Page1TranslateY = bottom ? y - H : y;

    parameters.Page1ClippingFigure = LeafClip(origin, angle < 0, W, H, b, h1, l1);
    parameters.Page2ClippingFigure = MirroredHorizontally(parameters.Page1ClippingFigure, W);

    // The leaf is drawn in mirror image, so its highlight is placed from the opposite corner.
    const auto highlight = LinearGradientHelper::ComputePointsFromTop(
        W, H, W - l1, H - h1, HighlightWidth, HighlightWidth, HorizontallyOpposite(origin));
    parameters.Page1ReflectionStartPoint = highlight.Start;
    parameters.Page1ReflectionEndPoint = highlight.End;

    const double r = std::sqrt((xn - W) * (xn - W) + (yn - H) * (yn - H));
    const auto shadow = LinearGradientHelper::ComputePoints(W, H, W - l1, H - h1, r / 10, r / 10, origin);
    parameters.Page0ShadowStartPoint = shadow.Start;
    parameters.Page0ShadowEndPoint = shadow.End;
    return parameters;
}

std::optional<PathFigure> CurlGeometry::FaceClip(const PageParameters& parameters, CornerOrigin origin) {
    if (parameters.Page2ClippingFigure.Points.size() != 2) return std::nullopt;
    const Size size = parameters.RenderSize;
    const double W = size.Width;
    const double H = size.Height;
    const PathFigure folded = ToTopRightFrame(parameters.Page2ClippingFigure, size, origin);
    const Point s = folded.StartPoint;
    const Point s0 = folded.Points[0];
    const Point s1 = folded.Points[1];

    PathFigure polygon = Closed({0, 0}, {});
    if (s.Y == 0) {
        polygon.Points.push_back(s0);
        if (s1.Y >= 0 && s1.Y <= H) {
            polygon.Points.push_back(s1);
            polygon.Points.push_back({W, H});
        } else {
            // The fold line leaves through the bottom edge.
            polygon.Points.push_back({H * (s1.X - s0.X) / s1.Y + s0.X, H});
        }
    } else {
        polygon.Points.push_back(s1);
        polygon.Points.push_back(s0);
        polygon.Points.push_back({W, H});
    }
    polygon.Points.push_back({0, H});
    return ToTopRightFrame(polygon, size, origin);
}

} // namespace Morvanel::UI::Controls::FlipBook
