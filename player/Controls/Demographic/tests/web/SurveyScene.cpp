// Test-only wasm entry (never part of the page bundle): the survey form where the book places it, on
// the web backend, so that a browser can show what a player sees (survey-scene.mjs).

#include "Controls/Demographic/Enter.h"
#include "Current/Settings.h"

#include "toolkit/core/Grid.h"
#include "toolkit/core/Host.h"
#include "toolkit/web/WebBackend.h"

#include <emscripten/bind.h>

#include <memory>

namespace {

using namespace Morvanel::UI;

struct Scene {
    toolkit::WebBackend backend{"uiroot"};
    toolkit::Host host{backend};
    std::shared_ptr<Controls::Demographic::Enter> form;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Start() {
    Scene& s = TheScene();
    s.backend.Connect(s.host);
    Settings::LogEnabled = true;
    auto pages = std::make_shared<toolkit::Grid>();
    pages->SetWidth(762);
    pages->SetHeight(538);
    pages->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    pages->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    pages->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFF6B4A2B)));
    s.form = std::make_shared<Controls::Demographic::Enter>();
    s.form->SetHeight(300);
    s.form->SetMargin({80, 60, 0, 10});
    s.form->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    s.form->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    pages->Children().Add(s.form);
    s.host.SetRoot(pages);
}

} // namespace

EMSCRIPTEN_BINDINGS(player_demographic_scene) {
    emscripten::function("sceneStart", &Start);
}
