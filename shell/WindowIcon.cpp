/*
 * Paints the icon row by row into RGBA bytes, testing each pixel against the inset outline.
 */
#include "WindowIcon.h"

namespace shell {
namespace {

bool OnOutline(int x, int y, int side, int lineWidth) {
    // For side 48, inner is 3 and outer 44; below 16 the division gives 0 and the outline touches
    // the edge.
    const int inner = side / 16;
    const int outer = side - 1 - inner;
    const auto inBand = [&](int v, int edge, int direction) {
        return direction > 0 ? v >= edge && v < edge + lineWidth : v <= edge && v > edge - lineWidth;
    };
    // Each band tests one coordinate only, so without this the lines would run on past the corners
    // to the image's edge.
    const bool insideSquare = x >= inner && x <= outer && y >= inner && y <= outer;
    return insideSquare &&
           (inBand(x, inner, 1) || inBand(x, outer, -1) || inBand(y, inner, 1) || inBand(y, outer, -1));
}

} // namespace

IconImage MakeOutlinedIcon(int side, int lineWidth) {
    IconImage image{side, side, {}};
    image.Rgba.reserve(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool white = OnOutline(x, y, side, lineWidth);
            const std::uint8_t red = white ? 255 : 0;
            const std::uint8_t rest = white ? 255 : 128;
            image.Rgba.insert(image.Rgba.end(), {red, rest, rest, 255});
        }
    return image;
}

IconImage DefaultWindowIcon() {
    return MakeOutlinedIcon(16, 1);
}

} // namespace shell
