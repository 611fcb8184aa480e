#pragma once

#include "toolkit/core/Geometry.h"

namespace Morvanel::UI::Controls::FlipBook {

// One drawing of a curled page. A record made for a size and left as it is draws the flat page:
// no face clip, an empty (invisible) leaf and a transparent highlight.
struct PageParameters {
    // The clipping figures are closed, as the clips are drawn.
    explicit PageParameters(toolkit::Size renderSize = {}) : RenderSize(renderSize) {
        Page1ClippingFigure.IsClosed = true;
        Page2ClippingFigure.IsClosed = true;
    }

    double Page0ShadowOpacity = 0;
    double Page1RotateAngle = 0; // degrees
    double Page1RotateCenterX = 0;
    double Page1RotateCenterY = 0;
    double Page1TranslateX = 0; // applied before the rotation
    double Page1TranslateY = 0;
    toolkit::PathFigure Page1ClippingFigure; // visible part of the leaf's back, in the leaf's coordinates
    toolkit::PathFigure Page2ClippingFigure; // the folded-away part of the face, in the page's coordinates
    toolkit::Point Page1ReflectionStartPoint;
    toolkit::Point Page1ReflectionEndPoint;
    toolkit::Point Page0ShadowStartPoint;
    toolkit::Point Page0ShadowEndPoint;
    toolkit::Size RenderSize;

    friend bool operator==(const PageParameters&, const PageParameters&) = default;
};

} // namespace Morvanel::UI::Controls::FlipBook
