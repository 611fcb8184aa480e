#pragma once

namespace Morvanel::UI::Current {

// The host platform as the browser reports it.
enum class Platform { NA = 0, Windows = 1, Mac = 2, Linux = 3 };

} // namespace Morvanel::UI::Current
