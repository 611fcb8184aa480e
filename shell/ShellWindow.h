#pragma once
// The one desktop window: GTK 3 with a WebKitGTK web view showing the private origin's root "/".
#include "ApplicationContext.h"

#include <string>

namespace shell {

// Creates the window from the context's description and runs the event loop until it is closed.
// Returns the process exit code: 0 after the window closed, 101 when the window or web view failed.
int RunWindow(ApplicationContext context);

} // namespace shell
