#pragma once

#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/StoryHandle.h"
#include "Current/UserSettings.h"
#include "Current/tests/PackageFixture.h"
#include "toolkit/headless/HeadlessApp.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

namespace Morvanel::UI::Controls::UserSettings {

inline std::string ReadGameFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(VELLAMORE_GAME_FILES_DIR) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The host page: local storage in memory, and a "resetStory" that exists or not.
class TestHostPage : public Helpers::ScriptRunner {
public:
    std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args) override {
        if (snippet.find("resetStory") == std::string_view::npos) return Storage.Run(snippet, args);
        ++ResetCalls;
        if (!HasResetStory) throw Helpers::ScriptError("window.resetStory is not a function");
        return std::nullopt;
    }
    // How many times the preference file has been written.
    int PreferenceWrites() const {
        int writes = 0;
        for (const std::string& snippet : Storage.Snippets)
            writes += snippet.starts_with("localStorage.setItem") ? 1 : 0;
        return writes;
    }

    Morvanel::UI::Storage::MemoryLocalStorage Storage;
    bool HasResetStory = false;
    int ResetCalls = 0;
};

// A fresh run with the game's font list and art table, a headless surface, and the roles filled as
// at start-up.
class FormFixture : public Current::PackageFixture {
protected:
    FormFixture() {
        UseGameFile("GameFiles/Fonts.xml", ReadGameFile("Fonts.xml"));
        UseGameFile("GameFiles/Arts.xml", ReadGameFile("Arts.xml"));
        Helpers::HostPage::SetScriptRunner(hostPage_);
    }

    // The first start: the game's defaults become the preferences and fill the registry.
    void StoreDefaults() { StoryHandle().UserSettingsInit(); }
    std::string Stored(std::string_view key) { return Storage::Settings::Get(key); }

    void ClickOn(const toolkit::Element& element) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(element);
        app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
    }

    toolkit::headless::HeadlessApp app_{{900, 650}};
    std::shared_ptr<TestHostPage> hostPage_ = std::make_shared<TestHostPage>();
};

} // namespace Morvanel::UI::Controls::UserSettings
