#pragma once

#include "toolkit/core/Element.h"
#include "toolkit/core/Host.h"
#include "toolkit/core/ResourceDictionary.h"

#include <cstddef>
#include <functional>

namespace Vellamore {

// The game's application object on the user-interface host: its resources are the host's, filled
// with the theme when it is made; start-up makes the game's main page the root view; errors that
// nothing else catches are swallowed so the page keeps running.
class App {
public:
    using RootViewFactory = std::function<toolkit::ElementPtr()>;

    // Registers the game package as the running application's package, subscribes the error
    // handler and loads the theme, before any view exists. `createMainPage` builds the root view.
    App(toolkit::Host& host, RootViewFactory createMainPage);
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // Clears IsDesktopVersion and CloseWindowOnQuit, then shows the main page. Runs once.
    void OnStartup();
    void OnExit() {}

    toolkit::ResourceDictionary& Resources() { return host_.Resources(); }
    const toolkit::ElementPtr& RootVisual() const { return root_; }

    // Marks the error handled unless a debugger is attached.
    static void OnUnhandledException(const toolkit::Host& host, toolkit::UnhandledExceptionEventArgs& args);

private:
    toolkit::Host& host_;
    RootViewFactory createMainPage_;
    toolkit::ElementPtr root_;
    std::size_t errorToken_ = 0;
};

} // namespace Vellamore
