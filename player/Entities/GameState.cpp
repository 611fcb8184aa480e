#include "Entities/GameState.h"

#include "Current/Game.h"

namespace Morvanel::UI::Current {

Entities::GameState& Game::GameState() {
    static Entities::GameState state;
    return state;
}

} // namespace Morvanel::UI::Current

namespace Morvanel::UI::Entities {

void GameState::ActivateGameState(const Replay& book) const {
    Current::Game::IsScrollLimitEnabled = false;
    if (book.RemoveBackPages) book.RemoveBackPages();
    if (book.ClearStoryPage) book.ClearStoryPage();
    if (book.ClearDocument) book.ClearDocument();
    // The buffer is copied first: laying it out may add to the transcript.
    const std::string markup = lumoXml_;
    if (book.AddLumoXml) book.AddLumoXml(markup);
}

} // namespace Morvanel::UI::Entities
