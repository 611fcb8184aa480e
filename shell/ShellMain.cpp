#include "ShellMain.h"

#include "ContextThread.h"
#include "ShellWindow.h"

#include <cstdio>

namespace shell {

int ShellMain() {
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
