#include "ApplicationContext.h"

#include "BundledFiles.h"

namespace shell {

std::string Version::Text() const {
    return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Patch);
}

ApplicationContext BuildApplicationContext() {
    const Version version{1, 8, 0};
    WindowDescription window;
    window.Title = "Vellamore";
    window.Width = 900.0;
    window.Height = 650.0;

    ApplicationContext context;
    context.Config.ProductName = "Vellamore";
    context.Config.AppVersion = version;
    context.Config.Identifier = "com.morvanel.vellamore";
    context.Config.Windows.push_back(window);
    context.Files = BundledFiles();
    context.DefaultIcon = DefaultWindowIcon();
    context.Package = PackageInfo{"Vellamore", version, "", "Vellamore", "vellamore"};
    return context;
}

} // namespace shell
