#pragma once

#include "Primitives.h"

#include <memory>
#include <vector>

namespace toolkit {

struct GradientStop {
    Color StopColor;
    double Offset = 0;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// A paint: one colour, or a linear gradient whose start and end points are relative to the painted
// box (0,0 top-left, 1,1 bottom-right). Brushes are immutable and shared: to change a paint, set a
// new brush (cheap), so elements notice the change by pointer and nobody's cached brush is altered.
struct Brush {
    enum class Kinds : std::uint8_t { Solid, LinearGradient };

    Kinds Kind = Kinds::Solid;
    Color SolidColor;
    Point StartPoint{0, 0};
    Point EndPoint{1, 1};
    std::vector<GradientStop> Stops;
    double Opacity = 1;

    friend bool operator==(const Brush&, const Brush&) = default;
};

using BrushPtr = std::shared_ptr<const Brush>;

inline BrushPtr SolidBrush(Color c, double opacity = 1) {
    return std::make_shared<const Brush>(Brush{Brush::Kinds::Solid, c, {0, 0}, {1, 1}, {}, opacity});
}

inline BrushPtr LinearGradientBrush(Point start, Point end, std::vector<GradientStop> stops,
                                    double opacity = 1) {
    return std::make_shared<const Brush>(
        Brush{Brush::Kinds::LinearGradient, {}, start, end, std::move(stops), opacity});
}

} // namespace toolkit
