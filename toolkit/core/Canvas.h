#pragma once

#include "Panel.h"

namespace toolkit {

// Children at their Left/Top positions and desired sizes; the canvas itself wants no space.
class Canvas : public Panel {
public:
    Canvas() = default;

    static void SetLeft(Element& e, double left);
    static void SetTop(Element& e, double top);
    static double GetLeft(const Element& e) { return e.CanvasLeft(); }
    static double GetTop(const Element& e) { return e.CanvasTop(); }

protected:
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;
};

} // namespace toolkit
