#pragma once

#include "Controls/MapPage.h"

namespace Vellamore::Controls {

// The map's right half, art "Map1Right".
class MapRight : public MapPage {
public:
    MapRight() : MapPage("Map1Right") {}
};

} // namespace Vellamore::Controls
