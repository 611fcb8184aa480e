#pragma once

#include "Helpers/Console.h"

#include <string>
#include <vector>

namespace Morvanel::UI::Helpers {

// Collects the console lines written while it lives.
class ConsoleCapture {
public:
    ConsoleCapture() {
        Console::SetSink([this](std::string_view line) { Lines.emplace_back(line); });
    }
    ~ConsoleCapture() { Console::SetSink({}); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<std::string> Lines;
};

} // namespace Morvanel::UI::Helpers
