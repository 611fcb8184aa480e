#pragma once
// The page's console on the shell's standard error: what the page writes to its console, and its
// uncaught errors, reach the terminal, so a start that stops at "Loading..." says why.
#include <webkit2/webkit2.h>

namespace shell {

// Adds the forwarding script to every page of the manager's web views and writes each line it sends
// as "console.<level>: <text>" (console.debug lines as debug messages, shown with
// G_MESSAGES_DEBUG=vellamore). The page gets nothing back: the bridge only prints.
void ForwardPageConsole(WebKitUserContentManager* manager);

} // namespace shell
