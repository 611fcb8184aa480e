/*
 * Holds the memory of a Glulx story: a resizable byte array built from the story file, whose RAM
 * part begins at ramstart_. The file itself is kept in originalStream_, so LoadFromStream can
 * build memory from it, and GetOriginalRAM and GetOriginalIFHD can give the starting state however
 * far the running story has changed things. The RAM calls take offsets from ramstart_, and
 * resizing goes through SetEndMem.
 */
#include "UlxImage.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace Morvanel::VM {

UlxImage::UlxImage(std::vector<std::uint8_t> storyFile) : originalStream_(std::move(storyFile)) {
    LoadFromStream();
}

// Everything is checked and built in a local array first, so a refused file leaves memory_ and
// ramstart_ as they were.
void UlxImage::LoadFromStream() {
    const std::vector<std::uint8_t>& file = originalStream_;
    if (file.size() > 0x7FFFFFFFu) throw std::invalid_argument(".ulx file is too big");
    if (file.size() < GLULX_HDR_SIZE) throw std::invalid_argument(".ulx file is too small");
    if (file[0] != 'G' || file[1] != 'l' || file[2] != 'u' || file[3] != 'l')
        throw std::invalid_argument(".ulx file has wrong magic number");
    const std::uint32_t ram = BigEndian::ReadInt32(file.data(), GLULX_HDR_RAMSTART_OFFSET);
    const std::uint32_t extStart = BigEndian::ReadInt32(file.data(), GLULX_HDR_EXTSTART_OFFSET);
    const std::uint32_t endMem = BigEndian::ReadInt32(file.data(), GLULX_HDR_ENDMEM_OFFSET);
    // Keeps the copy and the checksum loop below inside the endMem bytes of the new array.
    if (extStart > endMem || file.size() > endMem)
        throw std::invalid_argument(".ulx file header does not fit its memory size");
    if (ram > endMem) throw std::invalid_argument(".ulx file has an invalid RAMSTART");
    if (endMem > maxEndMem_) throw std::invalid_argument(".ulx file asks for more memory than is available");

    std::vector<std::uint8_t> fresh;
    try {
        fresh.assign(endMem, 0);
    } catch (const std::bad_alloc&) {
        throw std::invalid_argument(".ulx file asks for more memory than is available");
    } catch (const std::length_error&) {
        throw std::invalid_argument(".ulx file asks for more memory than is available");
    }
    std::copy(file.begin(), file.end(), fresh.begin());

    // The loop also adds the checksum field itself, so the sum starts at minus its value. If the
    // other words add up to 0x30 and the field holds 0x30, it goes from -0x30 to 0x30 and matches.
    std::uint32_t sum = 0u - BigEndian::ReadInt32(fresh.data(), GLULX_HDR_CHECKSUM_OFFSET);
    for (std::uint32_t offset = 0; offset + 4 <= extStart; offset += 4)
        sum += BigEndian::ReadInt32(fresh.data(), offset);
    if (sum != BigEndian::ReadInt32(fresh.data(), GLULX_HDR_CHECKSUM_OFFSET))
        throw std::invalid_argument(".ulx file has incorrect checksum");

    memory_ = std::move(fresh);
    ramstart_ = ram;
}

std::uint32_t UlxImage::CalculateChecksum() const {
    const std::uint32_t extStart = BigEndian::ReadInt32(memory_.data(), GLULX_HDR_EXTSTART_OFFSET);
    std::uint32_t sum = 0u - BigEndian::ReadInt32(memory_.data(), GLULX_HDR_CHECKSUM_OFFSET);
    // SetEndMem may have shrunk memory below extStart, so the loop stops at whichever comes first.
    const auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(extStart, memory_.size()));
    for (std::uint32_t offset = 0; offset + 4 <= end; offset += 4)
        sum += BigEndian::ReadInt32(memory_.data(), offset);
    return sum;
}

bool UlxImage::SetEndMem(std::uint32_t newSize) {
    // Rounds up to a multiple of 256, so 0x1201 becomes 0x1300. In 64 bits a size near the 32-bit
    // top cannot wrap to zero.
    const std::uint64_t rounded = (std::uint64_t{newSize} + 0xFF) & ~std::uint64_t{0xFF};
    if (rounded == memory_.size()) return true;
    // The limit applies only to growth; shrinking is let through.
    if (rounded > memory_.size() && rounded > maxEndMem_) return false;
    try {
        memory_.resize(static_cast<std::size_t>(rounded), 0);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

const std::vector<std::uint8_t>& UlxImage::GetOriginalRAM() {
    if (!haveOriginalRam_) {
        // The size comes from the file's header, as memory_ may have been resized or overwritten
        // since.
        const std::uint32_t endMem = BigEndian::ReadInt32(originalStream_.data(), GLULX_HDR_ENDMEM_OFFSET);
        originalRam_.assign(endMem - ramstart_, 0);
        // A file may end before RAM starts; the original RAM is then all zeros.
        if (originalStream_.size() > ramstart_)
            std::copy(originalStream_.begin() + ramstart_, originalStream_.end(), originalRam_.begin());
        haveOriginalRam_ = true;
    }
    return originalRam_;
}

const std::vector<std::uint8_t>& UlxImage::GetOriginalIFHD() {
    if (!haveOriginalHeader_) {
        originalHeader_.assign(128, 0);
        std::copy_n(originalStream_.begin(), std::min<std::size_t>(128, originalStream_.size()),
                    originalHeader_.begin());
        haveOriginalHeader_ = true;
    }
    return originalHeader_;
}

void UlxImage::ReadRAM(std::uint32_t offset, std::uint32_t length, std::uint8_t* destination) const {
    const std::uint64_t start = std::uint64_t{ramstart_} + offset;
    // The 64-bit sum keeps a huge offset from wrapping round to a valid address.
    if (start + length > memory_.size()) OutOfRange(static_cast<std::uint32_t>(start));
    std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(start), length, destination);
}

bool UlxImage::WriteRAM(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    const std::uint64_t end = std::uint64_t{ramstart_} + offset + bytes.size();
    if (end > 0xFFFFFFFFu) return false;
    // Memory grows here when the bytes pass its end but is not shrunk; SetRAM moves the end both
    // ways.
    if (end > memory_.size() && !SetEndMem(static_cast<std::uint32_t>(end))) return false;
    std::copy(bytes.begin(), bytes.end(), memory_.begin() + static_cast<std::ptrdiff_t>(ramstart_ + offset));
    return true;
}

bool UlxImage::SetRAM(std::span<const std::uint8_t> bytes, bool lengthEmbedded) {
    std::span<const std::uint8_t> ram = bytes;
    if (lengthEmbedded) {
        if (bytes.size() < 4) return false;
        const std::uint32_t length = BigEndian::ReadInt32(bytes.data(), 0);
        // The word must match the bytes after it exactly: a length of 0x100 needs a block of 260
        // bytes.
        if (bytes.size() - 4 != length) return false;
        ram = bytes.subspan(4);
    }
    const std::uint64_t end = std::uint64_t{ramstart_} + ram.size();
    if (end > 0xFFFFFFFFu || !SetEndMem(static_cast<std::uint32_t>(end))) return false;
    std::copy(ram.begin(), ram.end(), memory_.begin() + ramstart_);
    return true;
}

void UlxImage::OutOfRange(std::uint32_t address) {
    char text[64];
    std::snprintf(text, sizeof text, "Memory access out of range at %Xh", static_cast<unsigned>(address));
    throw VMException(text);
}

} // namespace Morvanel::VM
