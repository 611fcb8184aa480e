/*
 * Tells prologue from story content, with zero for neither.
 */
#pragma once

#include <cstdint>

namespace Morvanel::UI::DocSystem {

enum class ContentMode : std::int32_t { None = 0, Prologue = 1, Story = 2 };

} // namespace Morvanel::UI::DocSystem
