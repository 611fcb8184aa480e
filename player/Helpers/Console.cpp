/*
 * Sends each log line to the first destination there is: the sink that was set, the current host's
 * log, or stdout.
 */
#include "Helpers/Console.h"

#include "toolkit/core/Host.h"

#include <cstdio>

namespace Morvanel::UI::Helpers {

Console::Sink& Console::CurrentSink() {
    static Sink sink;
    return sink;
}

void Console::WriteLine(std::string_view line) {
    if (const Sink& sink = CurrentSink()) {
        sink(line);
        return;
    }
    if (toolkit::Host* host = toolkit::Host::TryCurrent()) {
        host->Log(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed for each line, so text does not wait in the buffer.
    std::fflush(stdout);
}

void Console::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

} // namespace Morvanel::UI::Helpers
