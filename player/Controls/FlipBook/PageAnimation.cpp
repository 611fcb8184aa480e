/*
 * Supplies the timing and path of a moving page corner. DropDuration, Linear and Arc depend only
 * on their arguments, while CornerHint carries its count and direction from one call to the next.
 */
#include "PageAnimation.h"

#include <cmath>

namespace Morvanel::UI::Controls::FlipBook {

using toolkit::Point;
using toolkit::Size;

int PageAnimation::DropDuration(CornerOrigin corner, Size size, Point p) {
    // 0 at the page's outer edge and 1 at the spine, so a drop takes from half of Duration to all
    // of it.
    const double ratio = IsLeftCorner(corner) ? p.X / size.Width : (size.Width - p.X) / size.Width;
    return RoundHalfToEven(Duration * (ratio / 2 + 0.5));
}

Point PageAnimation::Linear(Point from, Point to, double percent) {
    return {from.X + (to.X - from.X) * percent, from.Y + (to.Y - from.Y) * percent};
}

Point PageAnimation::Arc(CornerOrigin corner, Size size, Point from, Point to, double percent) {
    const double c = size.Height / 4;
    const double d = size.Width;
    // The lift is a parabola: a quarter of the height at the spine, 0 one page width to either
    // side. With width 300 and height 400, a right corner at x = 150 is lifted by 75.
    const double a = -c / (d * d);
    const double x = from.X + (to.X - from.X) * percent;
    const double lift = IsLeftCorner(corner) ? a * (x - d) * (x - d) + c : a * x * x + c;
    // Height is measured from the start point alone; to.Y plays no part.
    return {x, from.Y - lift};
}

int PageAnimation::RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = fraction > 0.5 ? floor + 1 : floor;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    if (fraction == 0.5 && std::fmod(floor, 2) != 0) rounded = floor + 1;
    return static_cast<int>(rounded);
}

Point CornerHint::Next(Size size, double gripSize) {
    const Point point{size.Width - gripSize + 10 + count_, size.Height - gripSize + 10 + count_};
    count_ += direction_;
    // The direction turns only once the count has passed a limit, and the point returned above
    // still uses the count from before this step.
    if (count_ > 10) direction_ = -0.5;
    if (count_ < 0) direction_ = 0.5;
    return point;
}

} // namespace Morvanel::UI::Controls::FlipBook
