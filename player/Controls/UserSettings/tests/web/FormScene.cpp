// Test-only wasm entry (never part of the page bundle): the settings form alone on the web backend,
// so that a browser can show what a player sees (form-scene.mjs takes the screenshots).

#include "Controls/UserSettings/ColorPicker.h"
#include "Controls/UserSettings/ColorPickerButton.h"
#include "Controls/UserSettings/FontPicker.h"
#include "Controls/UserSettings/UserSettingsForm.h"
#include "Current/Application.h"
#include "Current/StoryHandle.h"

#include "toolkit/core/Grid.h"
#include "toolkit/core/Host.h"
#include "toolkit/web/WebBackend.h"

#include <emscripten/bind.h>

#include <memory>
#include <string>

namespace {

using namespace Morvanel::UI;
using Controls::UserSettings::UserSettingsForm;

struct Scene {
    toolkit::WebBackend backend{"uiroot"};
    toolkit::Host host{backend};
    std::shared_ptr<UserSettingsForm> form;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// Shows the form over a book-sized grid, on the game's font list and art table.
void Start(const std::string& fontsXml, const std::string& artsXml) {
    Scene& s = TheScene();
    s.backend.Connect(s.host);
    Current::Application::SetEntryPointAssembly(std::make_shared<const Current::ResourcePackage>(
        "Vellamore",
        std::vector<Current::ResourcePackage::Resource>{{"Vellamore.GameFiles.Fonts.xml", fontsXml},
                                                        {"Vellamore.GameFiles.Arts.xml", artsXml}}));
    StoryHandle().UserSettingsInit();
    auto book = std::make_shared<toolkit::Grid>();
    book->SetWidth(825);
    book->SetHeight(600);
    book->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    book->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    book->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFF6B4A2B)));
    s.form = std::make_shared<UserSettingsForm>();
    book->Children().Add(s.form);
    s.host.SetRoot(book);
    s.form->Show();
}

// Opens the colour picker on the Text row's swatch.
void OpenPicker() {
    Scene& s = TheScene();
    s.form->ColorPickerPopup().Show(s.form->Row(1).ColorButton());
}

// The picker's colour text and the Text row's stored-form colour.
std::string PickerState() {
    Scene& s = TheScene();
    return s.form->ColorPickerPopup().HexText() + " " + s.form->Row(1).GetFontDef().Color;
}

} // namespace

EMSCRIPTEN_BINDINGS(player_usersettings_scene) {
    emscripten::function("sceneStart", &Start);
    emscripten::function("sceneOpenPicker", &OpenPicker);
    emscripten::function("scenePickerState", &PickerState);
}
