#pragma once

#include "toolkit/core/Element.h"
#include "toolkit/core/Host.h"
#include "toolkit/core/Style.h"

#include <string_view>

namespace Morvanel::UI::Controls {

// Gives the element the game theme's style of that key, once the theme is in the host's resources;
// without it the element keeps its own look. Values set after this call override the style's.
inline void ApplyThemeStyle(toolkit::Element& element, std::string_view key) {
    if (auto* host = toolkit::Host::TryCurrent())
        if (const auto* style = host->Resources().Find<toolkit::StylePtr>(key)) element.SetStyle(*style);
}

} // namespace Morvanel::UI::Controls
