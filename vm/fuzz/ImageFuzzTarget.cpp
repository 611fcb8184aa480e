// Fuzz target: any bytes as a story image, then a bounded run of what loads.
#include "FuzzHost.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace Morvanel::VM;

namespace {

// Most mutations break the checksum, and the load would stop there; the checksum is put right so the
// fuzzer reaches the rest of the loader and the interpreter (the refusal itself has unit tests).
void MendChecksum(std::vector<std::uint8_t>& image) {
    if (image.size() < UlxImage::GLULX_HDR_SIZE) return;
    BigEndian::WriteInt32(image.data(), UlxImage::GLULX_HDR_CHECKSUM_OFFSET, 0);
    const std::uint32_t extStart = BigEndian::ReadInt32(image.data(), UlxImage::GLULX_HDR_EXTSTART_OFFSET);
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at + 4 <= image.size() && at + 4 <= extStart; at += 4)
        sum += BigEndian::ReadInt32(image.data(), static_cast<std::uint32_t>(at));
    BigEndian::WriteInt32(image.data(), UlxImage::GLULX_HDR_CHECKSUM_OFFSET, sum);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> image(data, data + size);
    // An odd last byte keeps the input as it is, so the checksum test is fuzzed too.
    if (size > 0 && (data[size - 1] & 1) == 0) MendChecksum(image);
    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>(std::move(image));
    } catch (const std::invalid_argument&) {
        return 0;
    }
    Fuzzing::FuzzHost host(*engine);
    host.Run(true);
    return 0;
}
