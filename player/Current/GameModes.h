#pragma once

namespace Morvanel::UI {

// Story is the normal mode; Restart while a restart of a running story is being answered.
enum class GameModes { Story = 0, Restart = 1, ExecuteRestart = 2, Quit = 3 };

} // namespace Morvanel::UI
