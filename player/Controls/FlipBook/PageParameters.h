#pragma once

#include "PathFigure.h"
#include "Point.h"

namespace Morvanel::UI::Controls::FlipBook {

// One drawing of a curled page. A record made for a size and left as it is draws the flat page:
// no face clip, an empty (invisible) leaf and a transparent highlight.
struct PageParameters {
    explicit PageParameters(Size renderSize = {}) : RenderSize(renderSize) {}

    double Page0ShadowOpacity = 0;
    double Page1RotateAngle = 0; // degrees
    double Page1RotateCenterX = 0;
    double Page1RotateCenterY = 0;
    double Page1TranslateX = 0; // applied before the rotation
    double Page1TranslateY = 0;
    PathFigure Page1ClippingFigure; // visible part of the leaf's back, in the leaf's coordinates
    PathFigure Page2ClippingFigure; // the folded-away part of the face, in the flip page's coordinates
    Point Page1ReflectionStartPoint;
    Point Page1ReflectionEndPoint;
    Point Page0ShadowStartPoint;
    Point Page0ShadowEndPoint;
    Size RenderSize;

    friend bool operator==(const PageParameters&, const PageParameters&) = default;
};

} // namespace Morvanel::UI::Controls::FlipBook
