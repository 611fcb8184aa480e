#pragma once
// The page at "/": renders nothing and starts the game's application, which draws the player into the
// UI framework's root division.
#include "App.h"

namespace Vellamore::Browser::Pages {

class Index : public Component {
public:
    static constexpr const char* RouteTemplate = "/";

    std::string Render() const override { return {}; }
    void OnInitializedAsync() override;
};

// Starts the game's application object; the build links the game's start when the game package exists.
void StartGameApplication();

} // namespace Vellamore::Browser::Pages
