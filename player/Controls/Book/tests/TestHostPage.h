#pragma once

#include "Current/Font.h"
#include "Helpers/HostPage.h"
#include "toolkit/headless/HeadlessBackend.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace BookTests {

// The host page as the book sees it: local storage from the headless backend, and a "resetStory"
// that exists or not.
class TestHostPage : public Morvanel::UI::Helpers::ScriptRunner {
public:
    explicit TestHostPage(toolkit::headless::HeadlessBackend& backend) : backend_(backend) {}
    std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args) override {
        if (snippet.find("resetStory") == std::string_view::npos) return backend_.RunScript(snippet, args);
        if (!HasResetStory) return "0";
        ++ResetCalls;
        return "1";
    }
    bool HasResetStory = true;
    int ResetCalls = 0;

private:
    toolkit::headless::HeadlessBackend& backend_;
};

// As at start-up, every text role has a font: a role without one has size 0, and a label of size 0
// has no area to click.
inline void UseGameFonts() {
    using Morvanel::UI::Current::Font;
    for (std::size_t role = 0; role < Font::RoleCount; ++role)
        Font::Set(static_cast<Font::FontType>(role), Font::FontDefinition("Georgia", 16));
}

} // namespace BookTests
