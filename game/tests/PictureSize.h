#pragma once

#include <optional>
#include <string>

namespace Vellamore::Tests {

struct PictureSize {
    int Width = 0;
    int Height = 0;
};

// The pixel size stored in a PNG or JPEG file's header; none when the file is missing or not one of them.
std::optional<PictureSize> ReadPictureSize(const std::string& path);

} // namespace Vellamore::Tests
