/*
 * Gathers the identity constants, the embedded files and the default icon into the one value that
 * describes the application at start-up. A single title string fills the product, window and
 * package fields, so they cannot drift apart.
 */
#include "ApplicationContext.h"

#include "ApplicationIdentity.h"
#include "BundledFiles.h"

namespace shell {

// Versions 1, 8 and 0 give "1.8.0".
std::string Version::Text() const {
    return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Patch);
}

ApplicationContext BuildApplicationContext() {
    const Version version{Identity::VersionMajor, Identity::VersionMinor, Identity::VersionPatch};
    // The game's full title: the product's name, the window's title and the package's description.
    const std::string title(Identity::ProductName);
    // Fields not set here keep the defaults of WindowDescription, such as the label "main".
    WindowDescription window;
    window.Title = title;
    window.Width = 900.0;
    window.Height = 650.0;

    ApplicationContext context;
    context.Config.ProductName = title;
    context.Config.AppVersion = version;
    context.Config.Identifier = std::string(Identity::ApplicationId);
    context.Config.Windows.push_back(window);
    context.Files = BundledFiles();
    context.DefaultIcon = DefaultWindowIcon();
    // Filled by position: name, version, authors (left empty), description, crate name. Swapped
    // strings would still compile.
    context.Package = PackageInfo{title, version, "", title, "vellamore"};
    return context;
}

} // namespace shell
