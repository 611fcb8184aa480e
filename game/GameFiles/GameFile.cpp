/*
 * Copies the story image out of the package on the first call; later calls return the same vector,
 * even if it is empty.
 */
#include "GameFiles/GameFile.h"

#include "GamePackage.h"

namespace Vellamore::GameFiles {

const std::vector<std::uint8_t>& GameFile::vea_v1_07e() {
    static const std::vector<std::uint8_t> image = [] {
        const auto bytes = GamePackage()->Open("Vellamore.GameFiles.vea_v1_07e");
        if (!bytes) return std::vector<std::uint8_t>{};
        return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
    }();
    return image;
}

} // namespace Vellamore::GameFiles
