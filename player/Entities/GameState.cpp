#include "Entities/GameState.h"

#include "Current/Game.h"

namespace Morvanel::UI::Current {

Entities::GameState& Game::GameState() {
    static Entities::GameState state;
    return state;
}

} // namespace Morvanel::UI::Current
