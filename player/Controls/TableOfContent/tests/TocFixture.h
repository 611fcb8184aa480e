#pragma once

#include "Controls/Book/tests/GameArt.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Helpers/HostPage.h"
#include "Storage/Settings.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace TocTests {

using namespace Morvanel::UI;

// The host page: local storage from the headless backend, and a "resetStory" that exists or not.
class TestHostPage : public Helpers::ScriptRunner {
public:
    explicit TestHostPage(toolkit::headless::HeadlessBackend& backend) : _backend(backend) {}
    std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args) override {
        if (snippet.find("resetStory") == std::string_view::npos) return _backend.RunScript(snippet, args);
        if (!HasResetStory) return "0";
        ++ResetCalls;
        return "1";
    }
    bool HasResetStory = true;
    int ResetCalls = 0;

private:
    toolkit::headless::HeadlessBackend& _backend;
};

// A headless surface with the game's page sizes and a clean running-game state.
class TocFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Current::Game::Reset();
        Settings::ResetToDefaults();
        Storage::Settings::Unload();
        Settings::BookPageInnerContentWidth = 350;
        Settings::BookPageInnerContentHeight = 470;
        // As at start-up, every text role has a font: a role without one has size 0, and a label
        // of size 0 has no area to click.
        for (std::size_t role = 0; role < Current::Font::RoleCount; ++role)
            Current::Font::Set(static_cast<Current::Font::FontType>(role),
                               Current::Font::FontDefinition("Georgia", 16));
        hostPage = std::make_shared<TestHostPage>(app.Backend());
        Helpers::HostPage::SetScriptRunner(hostPage);
        BookTests::UseGameArt(app);
    }
    void TearDown() override {
        Current::Application::Reset();
        Helpers::HostPage::SetScriptRunner(nullptr);
        Storage::Settings::Unload();
        Current::Game::Reset();
        Current::Font::Reset();
        Settings::ResetToDefaults();
    }
    void ClickOn(const std::string& name) {
        const auto r = app.BoundsOf(name);
        const toolkit::Point p{r.X + r.Width / 2, r.Y + r.Height / 2};
        app.MouseMove(p);
        app.RunPending();
        app.Click(p);
        app.RunPending();
    }

    toolkit::headless::HeadlessApp app{{1024, 768}};
    std::shared_ptr<TestHostPage> hostPage;
};

} // namespace TocTests
