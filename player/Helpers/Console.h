#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Morvanel::UI::Helpers {

// The player's log: one line per call, to the user-interface host's console (the browser console in
// the page), or to stdout while no host exists. Tests may replace the sink to read the lines back.
class Console {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void WriteLine(std::string_view line);

    // An empty sink restores the default destination.
    static void SetSink(Sink sink);

private:
    static Sink& CurrentSink();
};

} // namespace Morvanel::UI::Helpers
