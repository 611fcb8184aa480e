/*
 * Lays children out in a line along the orientation. Measuring adds up their lengths and takes the
 * largest cross size; arranging reads the desired sizes left by that measure and places the
 * children at a running offset.
 */
#include "StackPanel.h"

#include <algorithm>

namespace toolkit {

void StackPanel::SetOrientation(toolkit::Orientation o) {
    if (orientation_ == o) return;
    orientation_ = o;
    InvalidateMeasure();
}

Size StackPanel::MeasureOverride(Size available) {
    const bool vertical = orientation_ == Orientation::Vertical;
    // Unlimited length lets children ask for what they need: vertically, 30 x 20 and 50 x 10 add
    // up to 50 x 30.
    const Size childAvailable = vertical ? Size{available.Width, Infinity} : Size{Infinity, available.Height};
    Size d;
    for (const auto& c : Children()) {
        c->Measure(childAvailable);
        const Size s = c->DesiredSize();
        if (vertical) {
            d.Width = std::max(d.Width, s.Width);
            d.Height += s.Height;
        } else {
            d.Width += s.Width;
            d.Height = std::max(d.Height, s.Height);
        }
    }
    return d;
}

Size StackPanel::ArrangeOverride(Size finalSize) {
    const bool vertical = orientation_ == Orientation::Vertical;
    double offset = 0;
    for (const auto& c : Children()) {
        const Size s = c->DesiredSize();
        if (vertical) {
            // A child fills the panel's width, but one that wants more keeps its desired width and
            // extends past it.
            ArrangeChild(*c, {0, offset, std::max(finalSize.Width, s.Width), s.Height});
            offset += s.Height;
        } else {
            ArrangeChild(*c, {offset, 0, s.Width, std::max(finalSize.Height, s.Height)});
            offset += s.Width;
        }
    }
    return finalSize;
}

} // namespace toolkit
