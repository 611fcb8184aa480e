/*
 * Gives children their own coordinates, which are stored on the child itself, so setting one keeps
 * the other.
 */
#include "Canvas.h"

namespace toolkit {

void Canvas::SetLeft(Element& e, double left) {
    e.SetCanvasPosition(left, e.CanvasTop());
}

void Canvas::SetTop(Element& e, double top) {
    e.SetCanvasPosition(e.CanvasLeft(), top);
}

Size Canvas::MeasureOverride(Size) {
    for (const auto& c : Children())
        c->Measure({Infinity, Infinity});
    return {0, 0};
}

Size Canvas::ArrangeOverride(Size finalSize) {
    for (const auto& c : Children()) {
        const Size s = c->DesiredSize();
        ArrangeChild(*c, {c->CanvasLeft(), c->CanvasTop(), s.Width, s.Height});
    }
    return finalSize;
}

} // namespace toolkit
