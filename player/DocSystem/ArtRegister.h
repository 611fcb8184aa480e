#pragma once

#include <string>

namespace Morvanel::UI::DocSystem {

// A spot art waiting to be laid out: its identifier and the size the art table gives it.
struct ArtRegister {
    std::string ArtID;
    double Width = 0;
    double Height = 0;
};

} // namespace Morvanel::UI::DocSystem
