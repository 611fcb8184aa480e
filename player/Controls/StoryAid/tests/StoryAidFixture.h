#pragma once

#include "Controls/Hints/tests/Pointer.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Current/tests/PackageFixture.h"
#include "toolkit/headless/HeadlessApp.h"

#include <string>
#include <vector>

namespace Morvanel::UI::Controls {

// A fresh run on a headless host: the game's page width and protagonist names, every font role set
// (Georgia 16), an art table with two portraits and a scene, and the errors that reach the
// application's unhandled-error handling collected.
class StoryAidFixture : public Current::PackageFixture {
protected:
    StoryAidFixture() {
        Settings::BookPageInnerInnerContentWidth = 315;
        Settings::FirstProtagonistName = "Maren";
        Settings::SecondProtagonistName = "Elias";
        for (std::size_t role = 0; role < Current::Font::RoleCount; ++role)
            Current::Font::Set(static_cast<Current::Font::FontType>(role),
                               Current::Font::FontDefinition("Georgia", 16));
        UseGameFile(
            "GameFiles/Arts.xml",
            "<Arts>"
            "<Art ID=\"Theme_Harbour\" Path=\"Images/theme_harbour.jpg\" Width=\"280\" Height=\"429\" />"
            "<Art ID=\"Theme_Storm\" Path=\"Images/theme_storm.jpg\" Width=\"280\" Height=\"429\" />"
            "<Art ID=\"CameoArt_AnselBrandt\" Path=\"Images/cameo_ansel.png\" Width=\"140\" Height=\"215\" />"
            "<Art ID=\"CameoArt_IdaVell\" Path=\"Images/cameo_ida.png\" Width=\"140\" Height=\"215\" />"
            "</Arts>");
        app_.GetHost().UnhandledException += [this](toolkit::UnhandledExceptionEventArgs& args) {
            errors_.push_back(args.Message);
            args.Handled = true;
        };
    }

    static toolkit::Point Centre(const toolkit::Element& element) { return Testing::Centre(element); }
    void ClickOn(const toolkit::Element& element) { Testing::ClickOn(app_, element); }

    toolkit::headless::HeadlessApp app_{{900, 650}};
    std::vector<std::string> errors_;
};

} // namespace Morvanel::UI::Controls
