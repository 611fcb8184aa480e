#pragma once

#include <string>

namespace Morvanel::UI::DocSystem {

// One conversation topic: the command sent to the story when chosen, and the caption shown and echoed.
struct Topic {
    std::string ID;
    std::string Text;

    friend bool operator==(const Topic&, const Topic&) = default;
};

} // namespace Morvanel::UI::DocSystem
