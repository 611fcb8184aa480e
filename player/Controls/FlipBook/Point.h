#pragma once

namespace Morvanel::UI::Controls::FlipBook {

// A point in a flip page's coordinates (origin top-left, y downwards), or relative (0 to 1) for
// gradient axes.
struct Point {
    double X = 0;
    double Y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double Width = 0;
    double Height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

} // namespace Morvanel::UI::Controls::FlipBook
