#pragma once

#include <functional>

namespace toolkit {

// The user-interface dispatcher of the current Host: a first-in-first-out queue of steps, each run on
// a later turn. A step that throws goes to Host::UnhandledException and the queue goes on.
struct Dispatcher {
    static void BeginInvoke(std::function<void()> step);
};

} // namespace toolkit
