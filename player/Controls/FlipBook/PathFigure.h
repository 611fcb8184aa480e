#pragma once

#include "Point.h"

#include <vector>

namespace Morvanel::UI::Controls::FlipBook {

// A figure of straight line segments: a start point and the end point of each segment.
struct PathFigure {
    Point StartPoint;
    std::vector<Point> Segments;
    bool IsClosed = false;

    friend bool operator==(const PathFigure&, const PathFigure&) = default;
};

} // namespace Morvanel::UI::Controls::FlipBook
