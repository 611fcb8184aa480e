#pragma once

namespace Morvanel::UI {

// Story is the normal mode; Restart while a restart of a running story is asked or waits for its
// save, ExecuteRestart while it is carried out, Quit while quitting is asked (prompts show in Story
// only). The book's restart flow sets it.
enum class GameModes { Story = 0, Restart = 1, ExecuteRestart = 2, Quit = 3 };

} // namespace Morvanel::UI
