#pragma once

#include "toolkit/headless/HeadlessApp.h"

namespace Morvanel::UI::Controls::Testing {

// The centre of an element on the surface.
inline toolkit::Point Centre(const toolkit::Element& element) {
    const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(element);
    return {r.X + r.Width / 2, r.Y + r.Height / 2};
}

// The pointer moves onto the element's centre and clicks there.
inline void ClickOn(toolkit::headless::HeadlessApp& app, const toolkit::Element& element) {
    app.MouseMove(Centre(element));
    app.Click(Centre(element));
}

} // namespace Morvanel::UI::Controls::Testing
