#include "App.h"

#include "Current/Application.h"
#include "Current/Settings.h"
#include "GamePackage.h"
#include "Theme.h"

#include <utility>

namespace Vellamore {

using Morvanel::UI::Settings;
using Morvanel::UI::Current::Application;

App::App(toolkit::Host& host, RootViewFactory createMainPage)
    : host_(host), createMainPage_(std::move(createMainPage)) {
    // The root control reads Settings.xml and Arts.xml before the main page registers the game
    // package; until then the player looks them up in the running application's package.
    Application::SetEntryPointAssembly(GamePackage());
    errorToken_ = host_.UnhandledException +=
        [this](toolkit::UnhandledExceptionEventArgs& args) { OnUnhandledException(host_, args); };
    Theme::Load(host_.Resources());
}

App::~App() {
    host_.UnhandledException -= errorToken_;
}

void App::OnStartup() {
    Settings::IsDesktopVersion = false;
    Settings::CloseWindowOnQuit = false;
    root_ = createMainPage_();
    host_.SetRoot(root_);
}

void App::OnUnhandledException(const toolkit::Host& host, toolkit::UnhandledExceptionEventArgs& args) {
    if (!host.IsDebuggerAttached()) args.Handled = true;
}

} // namespace Vellamore
