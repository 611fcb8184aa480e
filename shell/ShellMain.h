#pragma once

namespace shell {

// The process entry: builds the context on its own thread, opens the window and runs until it closes.
// Exit code 0 after the window closed, 101 for every start-up failure.
int ShellMain();

} // namespace shell
