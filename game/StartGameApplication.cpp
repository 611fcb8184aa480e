// The game's start in the page: the toolkit's DOM backend and host, then the application object,
// whose start-up puts the main page into the UI framework's root division.
#include "App.h"
#include "Page.h"

#include "toolkit/core/Host.h"
#include "toolkit/web/WebBackend.h"

#include <memory>

namespace Vellamore::Browser::Pages {

// Declared by the web host (host/Pages/Index.h), which calls it once for the address "/".
void StartGameApplication();

void StartGameApplication() {
    // The page calls back into the backend and host after main() has returned: they live for the run.
    static toolkit::WebBackend backend("uiroot");
    static toolkit::Host host(backend);
    static bool started = false;
    if (started) return;
    started = true;
    backend.Connect(host);
    static Vellamore::App app(host, [] { return std::make_shared<Vellamore::Page>(); });
    app.OnStartup();
}

} // namespace Vellamore::Browser::Pages
