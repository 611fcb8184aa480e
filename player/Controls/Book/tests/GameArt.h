#pragma once

#include "Current/Application.h"
#include "toolkit/headless/HeadlessApp.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace BookTests {

inline std::string ReadSourceFile(const std::string& path) {
    std::ifstream in(std::string(VELLAMORE_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's data files (its art table among them) as the running package, and its contents
// bookmark drawing served to the headless page: the book's pictures then have their sizes and
// surfaces, the settings form its fonts. Undo with ResetPlayerState().
inline void UseGameArt(toolkit::headless::HeadlessApp& app) {
    using Morvanel::UI::Current::Application;
    using Morvanel::UI::Current::ResourcePackage;
    std::vector<ResourcePackage::Resource> files;
    for (const char* name :
         {"Arts.xml", "Fonts.xml", "Manual.xml", "Map.xml", "Settings.xml", "WordDefinition.xml"})
        files.push_back({std::string("Vellamore.GameFiles.") + name,
                         ReadSourceFile(std::string("game/GameFiles/") + name)});
    Application::SetEntryPointAssembly(
        std::make_shared<const ResourcePackage>("Vellamore", std::move(files)));
    app.Backend().AddFile("/resources/vellamore/images/bookmarktoc.xaml",
                          ReadSourceFile("game/Images/bookmarktoc.xaml"));
}

} // namespace BookTests
