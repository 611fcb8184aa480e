#pragma once

// The player's process-wide state, every piece of it, back to how a new run starts: what each test
// fixture calls before and after its test, so that no test sees what another left behind. The host
// page's script runner is not state of the player but the fixture's stand-in, and stays its own.

#include "Controls/Demographic/User.h"
#include "Current/Application.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Current/UserSettings.h"
#include "DocSystem/SpotArt.h"
#include "DocSystem/WordDef.h"
#include "Entities/GameState.h"
#include "Entities/SaveFile.h"
#include "Pages/Keyboard.h"
#include "Storage/Settings.h"

namespace Morvanel::UI {

inline void ResetPlayerState() {
    Keyboard::Reset();
    Keyboard::KeyDown.Clear();
    Keyboard::KeyUp.Clear();
    Keyboard::KeyPress.Clear();
    Current::Application::Reset();
    Storage::Settings::Unload();
    Current::Game::Reset();
    Current::Game::GameState().LumoXmlClear();
    Current::Font::Reset();
    UserSettings::Reset();
    Settings::ResetToDefaults();
    SpotArt::Reset();
    DocSystem::WordDef::Reset();
    Entities::SaveFile::Reset();
    Current::User::Reset();
}

} // namespace Morvanel::UI
