#include "ShellMain.h"

#include "ContextThread.h"
#include "ShellWindow.h"

#include <cstdio>
#include <glib.h>

namespace shell {

int ShellMain() {
    // With the window's own debug lines, these show where a cold start goes (bench/window/cold-start.py).
    g_debug("shell started");
    ContextThreadResult built = BuildOnContextThread();
    if (!built.StartError.empty()) {
        std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", built.StartError.c_str());
        return 101;
    }
    if (!built.Context) {
        std::fprintf(stderr, "the generated application context panicked during its creation\n");
        return 101;
    }
    return RunWindow(std::move(*built.Context));
}

} // namespace shell
