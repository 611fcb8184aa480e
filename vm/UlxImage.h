#pragma once

#include "BigEndian.h"
#include "VMException.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Morvanel::VM {

// The story image and the machine's whole memory map: ROM below RAMSTART, RAM from there up to the
// current memory size. The story file is kept (as bytes: the host's stream in this form) so restart,
// save and undo can read the untouched file again.
class UlxImage {
public:
    static constexpr std::uint32_t GLULX_HDR_SIZE = 36;
    static constexpr std::uint32_t GLULX_HDR_MAGIC_OFFSET = 0;
    static constexpr std::uint32_t GLULX_HDR_VERSION_OFFSET = 4;
    static constexpr std::uint32_t GLULX_HDR_RAMSTART_OFFSET = 8;
    static constexpr std::uint32_t GLULX_HDR_EXTSTART_OFFSET = 12;
    static constexpr std::uint32_t GLULX_HDR_ENDMEM_OFFSET = 16;
    static constexpr std::uint32_t GLULX_HDR_STACKSIZE_OFFSET = 20;
    static constexpr std::uint32_t GLULX_HDR_STARTFUNC_OFFSET = 24;
    static constexpr std::uint32_t GLULX_HDR_DECODINGTBL_OFFSET = 28;
    static constexpr std::uint32_t GLULX_HDR_CHECKSUM_OFFSET = 32;

    // Loads and checks the image at once; refusals are std::invalid_argument with the load messages.
    explicit UlxImage(std::vector<std::uint8_t> storyFile);

    void LoadFromStream();

    std::uint32_t RamStart() const { return ramstart_; }
    std::uint32_t EndMem() const { return static_cast<std::uint32_t>(memory_.size()); }
    // Rounds up to a multiple of 256; false (memory unchanged) when the size cannot be had or lies above
    // the bound on growth.
    bool SetEndMem(std::uint32_t newSize);
    // How far memory may grow (setmemsize, the heap, a restore): a story or a saved game is outside
    // input, and must not take the host's memory. A story whose own memory size is above it is
    // refused when it loads, before anything is allocated for it.
    static constexpr std::uint32_t DEFAULT_MAX_END_MEM = 0x10000000; // far above what stories use
    std::uint32_t MaxEndMem() const { return maxEndMem_; }
    void SetMaxEndMem(std::uint32_t value) { maxEndMem_ = value; }

    std::uint8_t ReadByte(std::uint32_t address) const {
        if (address >= memory_.size()) OutOfRange(address);
        return memory_[address];
    }
    std::uint16_t ReadInt16(std::uint32_t address) const {
        if (std::uint64_t{address} + 2 > memory_.size()) OutOfRange(address);
        return BigEndian::ReadInt16(memory_.data(), address);
    }
    std::uint32_t ReadInt32(std::uint32_t address) const {
        if (std::uint64_t{address} + 4 > memory_.size()) OutOfRange(address);
        return BigEndian::ReadInt32(memory_.data(), address);
    }
    void WriteByte(std::uint32_t address, std::uint8_t value) {
        CheckWrite(address, 1);
        memory_[address] = value;
    }
    void WriteInt16(std::uint32_t address, std::uint16_t value) {
        CheckWrite(address, 2);
        BigEndian::WriteInt16(memory_.data(), address, value);
    }
    void WriteInt32(std::uint32_t address, std::uint32_t value) {
        CheckWrite(address, 4);
        BigEndian::WriteInt32(memory_.data(), address, value);
    }
    // True when [address, address + length) lies inside memory.
    bool Contains(std::uint32_t address, std::uint32_t length) const {
        return std::uint64_t{address} + length <= memory_.size();
    }

    std::uint32_t CalculateChecksum() const;

    std::vector<std::uint8_t>& GetMemory() { return memory_; }
    const std::vector<std::uint8_t>& GetMemory() const { return memory_; }
    const std::vector<std::uint8_t>& GetOriginalRAM();
    const std::vector<std::uint8_t>& GetOriginalIFHD();
    // The story file as handed over.
    const std::vector<std::uint8_t>& OriginalStream() const { return originalStream_; }

    void ReadRAM(std::uint32_t offset, std::uint32_t length, std::uint8_t* destination) const;
    // Grows memory when needed (false when it cannot), then copies to RAMSTART + offset.
    bool WriteRAM(std::uint32_t offset, std::span<const std::uint8_t> bytes);
    // With `lengthEmbedded` the block starts with a big-endian RAM length L and L bytes follow.
    // False (memory unchanged) when the memory cannot be had.
    bool SetRAM(std::span<const std::uint8_t> bytes, bool lengthEmbedded);
    // Loads the kept story file again, exactly as at start.
    void Revert() { LoadFromStream(); }

    [[noreturn]] [[gnu::noinline]] [[gnu::cold]] static void OutOfRange(std::uint32_t address);

private:
    void CheckWrite(std::uint32_t address, std::uint32_t width) const {
        if (address < ramstart_) throw VMException("Writing into ROM");
        if (std::uint64_t{address} + width > memory_.size()) OutOfRange(address);
    }

    std::vector<std::uint8_t> memory_;
    std::uint32_t ramstart_ = 0;
    std::uint32_t maxEndMem_ = DEFAULT_MAX_END_MEM;
    std::vector<std::uint8_t> originalStream_;
    std::vector<std::uint8_t> originalRam_;
    bool haveOriginalRam_ = false;
    std::vector<std::uint8_t> originalHeader_;
    bool haveOriginalHeader_ = false;
};

} // namespace Morvanel::VM
