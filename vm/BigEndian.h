/*
 * Reads and writes 16- and 32-bit values most significant byte first by shifting single bytes, so
 * neither host byte order nor alignment matters.
 */
#pragma once

#include <cstdint>

namespace Morvanel::VM {

// Byte order of story memory, the engine stack and save containers. Callers check the bounds.
struct BigEndian {
    static std::uint16_t ReadInt16(const std::uint8_t* data, std::uint32_t offset) {
        return static_cast<std::uint16_t>((data[offset] << 8) | data[offset + 1]);
    }
    static std::uint32_t ReadInt32(const std::uint8_t* data, std::uint32_t offset) {
        // Widened before shifting: uint8_t promotes to int, where 0x80 shifted by 24 would reach
        // the sign bit.
        return (std::uint32_t{data[offset]} << 24) | (std::uint32_t{data[offset + 1]} << 16) |
               (std::uint32_t{data[offset + 2]} << 8) | std::uint32_t{data[offset + 3]};
    }
    static void WriteInt16(std::uint8_t* data, std::uint32_t offset, std::uint16_t value) {
        // The casts keep the low eight bits, so 0x1234 is stored as 0x12, 0x34.
        data[offset] = static_cast<std::uint8_t>(value >> 8);
        data[offset + 1] = static_cast<std::uint8_t>(value);
    }
    static void WriteInt32(std::uint8_t* data, std::uint32_t offset, std::uint32_t value) {
        data[offset] = static_cast<std::uint8_t>(value >> 24);
        data[offset + 1] = static_cast<std::uint8_t>(value >> 16);
        data[offset + 2] = static_cast<std::uint8_t>(value >> 8);
        data[offset + 3] = static_cast<std::uint8_t>(value);
    }
};

} // namespace Morvanel::VM
