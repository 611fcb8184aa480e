/*
 * Finds the pixel size of a picture from its header bytes, without decoding the image. The file is
 * read whole into memory and offered to the PNG check first, then to the JPEG check, and both give
 * none when the leading bytes are not theirs.
 */
#include "PictureSize.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace Vellamore::Tests {

namespace {

// The high byte comes first: 0x01 0x90 gives 256 + 144 = 400. Callers make sure that at + 1 is
// inside the data.
int BigEndian16(const std::vector<unsigned char>& b, std::size_t at) {
    return (b[at] << 8) | b[at + 1];
}

std::optional<PictureSize> PngSize(const std::vector<unsigned char>& b) {
    // Signature, then the IHDR chunk whose data starts with width and height.
    if (b.size() < 24 || b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return std::nullopt;
    return PictureSize{(BigEndian16(b, 16) << 16) | BigEndian16(b, 18),
                       (BigEndian16(b, 20) << 16) | BigEndian16(b, 22)};
}

std::optional<PictureSize> JpegSize(const std::vector<unsigned char>& b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    // The furthest byte read below is at + 8, the low byte of the width.
    while (at + 9 < b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const unsigned char marker = b[at + 1];
        // Start-of-frame markers carry the size; C4, C8 and CC are other segments.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return PictureSize{BigEndian16(b, at + 7), BigEndian16(b, at + 5)};
        // A segment's length counts its own two bytes but not the two of the marker: at offset 2
        // with length 16, the next marker is at 20.
        at += 2 + static_cast<std::size_t>(BigEndian16(b, at + 2));
    }
    return std::nullopt;
}

} // namespace

std::optional<PictureSize> ReadPictureSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (auto size = PngSize(bytes)) return size;
    return JpegSize(bytes);
}

} // namespace Vellamore::Tests
