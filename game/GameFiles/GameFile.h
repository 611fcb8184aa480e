#pragma once

#include <cstdint>
#include <vector>

namespace Vellamore::GameFiles {

// The story image of the game package.
class GameFile {
public:
    // The Glulx image "vea_v1_07e", read from the package on first use and kept. Empty when the
    // package holds no such resource (loading the story then fails).
    static const std::vector<std::uint8_t>& vea_v1_07e();
};

} // namespace Vellamore::GameFiles
