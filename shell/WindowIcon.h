#pragma once
// The application's icon: an opaque teal square with a white square outline inset by a sixteenth of
// its side. The window uses the 16-pixel image; the build writes the 16/32/48/256-pixel PNG files.
#include <cstdint>
#include <vector>

namespace shell {

struct IconImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba; // 4 bytes per pixel, rows top to bottom
};

// `side` pixels square; the outline is `lineWidth` pixels wide starting side/16 pixels from each edge.
IconImage MakeOutlinedIcon(int side, int lineWidth);

// The 16 x 16 default window icon: one-pixel outline on rows and columns 1 and 14.
IconImage DefaultWindowIcon();

} // namespace shell
