#pragma once

#include "Controls/MapPage.h"

namespace Vellamore::Controls {

// The map's left half, art "Map1Left".
class MapLeft : public MapPage {
public:
    MapLeft() : MapPage("Map1Left") {}
};

} // namespace Vellamore::Controls
