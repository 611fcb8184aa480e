#pragma once

#include "Current/Platform.h"
#include "Current/ResourcePackage.h"
#include "toolkit/core/Element.h"
#include "toolkit/core/ResourceDictionary.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Morvanel::UI::Current {

// The application context: the game package whose data files the player reads, picture paths,
// and the host platform. Lives for the whole run.
class Application {
public:
    // Set by the game's main page when it loads.
    static void SetGameAssembly(std::shared_ptr<const ResourcePackage> package);
    static const std::shared_ptr<const ResourcePackage>& GameAssembly();

    // The application's resources (theme styles and brushes), set by the game's main page.
    static inline toolkit::ResourceDictionary* AppResources = nullptr;

    // The package of the running application object (the game package); set at start-up by the
    // application object, before the root control reads any data file.
    static void SetEntryPointAssembly(std::shared_ptr<const ResourcePackage> package);
    static std::string EntryPointAssemblyName();

    // "/" + EntryPointAssemblyName + ";component/", built on first use.
    static const std::string& ResBasePath();
    // ResBasePath + the relative path without one leading "/".
    static std::string GetResPath(std::string_view relativePath);

    // The address the page serves a resource path at: "/Vellamore;component/Images/A.png" is
    // "/resources/vellamore/images/a.png", where the bundle keeps the game's pictures.
    static std::string ResourceUrl(std::string_view resPath);

    // The image source of a picture of the game package.
    static std::string GetImageBitmap(std::string_view relativePath);
    // Fetches a drawing of the game package and parses it as XAML; `done` runs on a later turn with
    // the element. A failed fetch or parse throws from that turn (to the unhandled-error handler).
    static void GetImageXamlAsync(std::string_view relativePath,
                                  std::function<void(toolkit::ElementPtr)> done);

    // Finds the embedded file (exact name first, then by case-insensitive suffix) and parses it.
    // Throws Helpers::FileNotFoundError listing the package's resources, or Helpers::XmlError.
    static pugi::xml_document LoadResourceXml(std::string_view relativePath);

    // Detected once from the browser's platform text and kept.
    static Current::Platform Platform();
    // The rule Platform() applies: "Mac" first, then "Linux" or "Unix", else Windows.
    static Current::Platform PlatformFromText(std::string_view platformText);

    // Forgets every package and the detected platform (a new run, for tests).
    static void Reset();
};

} // namespace Morvanel::UI::Current
