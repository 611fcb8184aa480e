#pragma once

#include "Controls/Art/Art.h"
#include "Current/tests/PackageFixture.h"
#include "toolkit/headless/HeadlessApp.h"

#include <string>
#include <vector>

namespace Morvanel::UI::Controls {

// A headless host with a game package whose art table is the given text; errors that reach the
// unhandled-error handling are collected (and marked handled, as the application does).
class ArtFixture : public Current::PackageFixture {
protected:
    ArtFixture() {
        app_.GetHost().UnhandledException += [this](toolkit::UnhandledExceptionEventArgs& args) {
            errors_.push_back(args.Message);
            args.Handled = true;
        };
    }

    void UseArts(const std::string& entries) { UseArtsFile("<Arts>" + entries + "</Arts>"); }
    // Replaces the package's art table.
    void UseArtsFile(const std::string& text) {
        std::erase_if(files_, [](const auto& file) { return file.Name == "Vellamore.GameFiles.Arts.xml"; });
        UseGameFile("GameFiles/Arts.xml", text);
    }

    // A shown control of the art table.
    std::shared_ptr<Art> ShownArt() {
        auto art = std::make_shared<Art>();
        art->SetName("Picture");
        app_.Show(art);
        return art;
    }

    toolkit::headless::HeadlessApp app_;
    std::vector<std::string> errors_;
};

} // namespace Morvanel::UI::Controls
