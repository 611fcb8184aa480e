#include "Program.h"

#include "App.h"

#include <emscripten/val.h>

namespace Vellamore::Browser {

int Program::Main(const std::vector<std::string>&) {
    using emscripten::val;
    const std::string path = val::global("location")["pathname"].as<std::string>();
    val root = val::global("document").call<val>("querySelector", std::string("#app"));
    // Lives as long as the page: the router's page keeps running after Main returns.
    static App app = App::WithHostRoutes();
    app.Navigate(path, [&root](const std::string& markup) { root.set("innerHTML", markup); });
    return 0;
}

} // namespace Vellamore::Browser
