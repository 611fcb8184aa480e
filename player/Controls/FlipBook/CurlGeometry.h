#pragma once

#include "CornerOrigin.h"
#include "PageParameters.h"

#include <optional>

namespace Morvanel::UI::Controls::FlipBook {

// The curled corner for one corner position: plain arithmetic in the flip page's own coordinates.
class CurlGeometry {
public:
    // Keeps the moved corner where a page fixed at its spine can reach: within the page width of the
    // spine's near end below the edge, within the page diagonal of its far end beyond the edge.
    static void CheckParams(toolkit::Size size, toolkit::Point& p, CornerOrigin origin);

    // The drawing for a corner at p (constrained first); none when the corner rests at its own place
    // or lies at or beyond the edge opposite the spine: the caller then keeps its previous drawing.
    static std::optional<PageParameters> ComputePage(toolkit::Size size, toolkit::Point p,
                                                     CornerOrigin origin);

    // The face's clip: the page minus its folded-away part, as a closed figure; none when the record
    // has no fold (the face then shows whole).
    static std::optional<toolkit::PathFigure> FaceClip(const PageParameters& parameters, CornerOrigin origin);

    static constexpr double Epsilon = 0.1;
    static constexpr double Pi = 3.141592653589793;
    static constexpr double HighlightWidth = 20; // each of the two radii of the highlight axis
};

} // namespace Morvanel::UI::Controls::FlipBook
