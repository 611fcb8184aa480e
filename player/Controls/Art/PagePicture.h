#pragma once

// The book's page pictures ("BookPage1", "BookPage2") are a little larger than a page (400 x 564
// against 381 x 538): whatever shows one as a page cuts it at the page's bounds with this clip.
#include "Current/Settings.h"
#include "toolkit/core/Geometry.h"

namespace Morvanel::UI::Controls {

inline toolkit::Geometry PageBoundsClip() {
    return toolkit::Geometry::FromRect({0, 0, Settings::BookPageWidth, Settings::BookPageHeight});
}

} // namespace Morvanel::UI::Controls
