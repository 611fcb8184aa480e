// bundle_server [PORT]: serves the embedded page on 127.0.0.1 and prints "listening on PORT".
#include "BundledFiles.h"
#include "LoopbackServer.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    try {
        e2e::LoopbackServer server{shell::SchemeHandler(shell::BundledFiles())};
        // No argument, or one that atoi reads as 0, asks for any free port.
        const auto port = server.Listen(static_cast<std::uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0));
        std::printf("listening on %u\n", static_cast<unsigned>(port));
        // Output to a pipe is buffered and Serve never returns, so without the flush a waiting
        // script would not see the port.
        std::fflush(stdout);
        server.Serve();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bundle_server: %s\n", error.what());
        return 1;
    }
}
