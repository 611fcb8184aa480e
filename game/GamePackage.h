#pragma once

#include "Current/ResourcePackage.h"

#include <memory>

namespace Vellamore {

// The game package "Vellamore" with its embedded resources: the data files as
// "Vellamore.GameFiles.<file>" and the story image as "Vellamore.GameFiles.vea_v1_07e".
// Built on first use and kept for the run.
const std::shared_ptr<const Morvanel::UI::Current::ResourcePackage>& GamePackage();

} // namespace Vellamore
