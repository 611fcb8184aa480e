#pragma once
// A small HTTP server on 127.0.0.1 for the browser tests: every GET is answered by the shell's own
// scheme handler over the embedded table, so the browser sees exactly the bytes the window would.
#include "SchemeHandler.h"

#include <cstdint>
#include <string>

namespace e2e {

class LoopbackServer {
public:
    explicit LoopbackServer(shell::SchemeHandler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Binds 127.0.0.1:port (0 = any free port) and returns the bound port.
    std::uint16_t Listen(std::uint16_t port);
    // Answers every connection on a thread of its own until the process ends.
    [[noreturn]] void Serve();

    // The HTTP/1.1 response (Connection: close) for one request's first line, e.g. "GET /x HTTP/1.1".
    std::string Answer(const std::string& requestLine) const;

private:
    shell::SchemeHandler handler_;
    int listener_ = -1;
};

} // namespace e2e
