#pragma once

namespace Morvanel::UI {

// The contents page's entries; the contents control names this type TableOfContent::Action.
enum class TableOfContentAction {
    Introduction = 0,
    StartNewGame = 1,
    ContinueGame = 2,
    SaveGame = 3,
    RestoreGame = 4,
    Quit = 5,
    Transcript = 6,
    Map = 7,
    Hints = 8,
    Settings = 9,
};

} // namespace Morvanel::UI
