#pragma once

#include "Primitives.h"

#include <string_view>
#include <vector>

namespace toolkit {

// One figure: a start point and straight segments to each following point.
struct PathFigure {
    Point StartPoint;
    std::vector<Point> Points;
    bool IsClosed = false;
    bool IsFilled = true;
    friend bool operator==(const PathFigure&, const PathFigure&) = default;
};

// Straight-line geometry for paths and clips (the element tree needs no curves).
struct Geometry {
    std::vector<PathFigure> Figures;

    static Geometry FromRect(const Rect& r);
    static Geometry Polygon(std::vector<Point> points);
    // Path markup with the commands M, L and z (upper or lower case for relative), numbers
    // separated by commas or spaces. Throws std::invalid_argument on anything else.
    static Geometry Parse(std::string_view data);

    bool Empty() const { return Figures.empty(); }
    Rect Bounds() const;
    // Even-odd fill rule over all filled figures (open figures are closed for filling).
    bool FillContains(Point p) const;
    // Whether p lies within half of `thickness` of any segment.
    bool StrokeContains(Point p, double thickness) const;
    Geometry Transformed(double scaleX, double scaleY, double offsetX, double offsetY) const;

    friend bool operator==(const Geometry&, const Geometry&) = default;
};

} // namespace toolkit
