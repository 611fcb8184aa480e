#pragma once

#include "Current/Application.h"
#include "toolkit/headless/HeadlessApp.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace BookTests {

inline std::string ReadSourceFile(const std::string& path) {
    std::ifstream in(std::string(VELLAMORE_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's art table as the running package, and its contents bookmark drawing served to the
// headless page: the book's pictures then have their sizes and surfaces. Undo with
// Current::Application::Reset().
inline void UseGameArt(toolkit::headless::HeadlessApp& app) {
    using Morvanel::UI::Current::Application;
    using Morvanel::UI::Current::ResourcePackage;
    Application::SetEntryPointAssembly(std::make_shared<const ResourcePackage>(
        "Vellamore", std::vector<ResourcePackage::Resource>{
                         {"Vellamore.GameFiles.Arts.xml", ReadSourceFile("game/GameFiles/Arts.xml")}}));
    app.Backend().AddFile("/resources/vellamore/images/bookmarktoc.xaml",
                          ReadSourceFile("game/Images/bookmarktoc.xaml"));
}

} // namespace BookTests
