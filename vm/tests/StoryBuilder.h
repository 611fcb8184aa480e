/*
 * Builds the bytes of a story image in memory, so that a test can run code it wrote itself. Output
 * goes to a write position, `at`, that moves forward with the writes; the byte buffer is indexed
 * by story address and grows with zeros as needed. Branches to labels are written as zero words
 * and noted down, and Build fills them in once the labels have addresses. It then rounds up the
 * size, writes the header over the first 36 bytes and adds the checksum last, since that sums the
 * finished image.
 */
#pragma once

// A tiny assembler for test story images: bytes at addresses, functions, instructions with every
// operand mode, labels for branches, and the header with its checksum.

#include "BigEndian.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace VmTest {

struct Operand {
    std::uint8_t mode = 0;
    std::uint32_t value = 0;
    int label = -1; // a branch to a label: patched to a 4-byte relative offset
};

// Constants choose the shortest mode that holds them.
inline Operand C(std::uint32_t v) {
    // The value is tested as signed because the short modes are sign-extended on reading. 200 thus
    // needs two bytes, as the single byte 0xC8 would be read as -56, while 0xFFFFFFFF fits in one
    // as -1.
    const auto s = static_cast<std::int32_t>(v);
    if (v == 0) return {0, 0};
    if (s >= -128 && s <= 127) return {1, v};
    if (s >= -32768 && s <= 32767) return {2, v};
    return {3, v};
}
inline Operand C4(std::uint32_t v) {
    return {3, v};
}
inline Operand Mem(std::uint32_t address) {
    return {address <= 0xFF     ? std::uint8_t{5}
            : address <= 0xFFFF ? std::uint8_t{6}
                                : std::uint8_t{7},
            address};
}
// The offset counts from RAMSTART: with the default of 0x800, Ram(0x100) is address 0x900 and
// takes mode 14, as 0x100 no longer fits one byte.
inline Operand Ram(std::uint32_t offset) {
    return {offset <= 0xFF     ? std::uint8_t{13}
            : offset <= 0xFFFF ? std::uint8_t{14}
                               : std::uint8_t{15},
            offset};
}
// The offset is in bytes within the locals, so the second 4-byte local is Local(4).
inline Operand Local(std::uint32_t offset) {
    return {offset <= 0xFF     ? std::uint8_t{9}
            : offset <= 0xFFFF ? std::uint8_t{10}
                               : std::uint8_t{11},
            offset};
}
inline Operand Sp() {
    return {8, 0};
}
// Mode 0 throws a result away as a store operand; as a load operand the same mode reads the
// constant zero.
inline Operand Discard() {
    return {0, 0};
}
inline Operand Mode(std::uint8_t mode, std::uint32_t value) {
    return {mode, value};
}

// Opcode numbers used by the tests.
namespace Op {
enum : std::uint32_t {
    nop = 0x00,
    add = 0x10,
    sub = 0x11,
    mul = 0x12,
    div = 0x13,
    mod = 0x14,
    neg = 0x15,
    bitand_ = 0x18,
    bitor_ = 0x19,
    bitxor_ = 0x1A,
    bitnot = 0x1B,
    shiftl = 0x1C,
    sshiftr = 0x1D,
    ushiftr = 0x1E,
    jump = 0x20,
    jz = 0x22,
    jnz = 0x23,
    jeq = 0x24,
    jne = 0x25,
    jlt = 0x26,
    jge = 0x27,
    jgt = 0x28,
    jle = 0x29,
    jltu = 0x2A,
    jgeu = 0x2B,
    jgtu = 0x2C,
    jleu = 0x2D,
    call = 0x30,
    return_ = 0x31,
    catch_ = 0x32,
    throw_ = 0x33,
    tailcall = 0x34,
    copy = 0x40,
    copys = 0x41,
    copyb = 0x42,
    sexs = 0x44,
    sexb = 0x45,
    aload = 0x48,
    aloads = 0x49,
    aloadb = 0x4A,
    aloadbit = 0x4B,
    astore = 0x4C,
    astores = 0x4D,
    astoreb = 0x4E,
    astorebit = 0x4F,
    stkcount = 0x50,
    stkpeek = 0x51,
    stkswap = 0x52,
    stkroll = 0x53,
    stkcopy = 0x54,
    streamchar = 0x70,
    streamnum = 0x71,
    streamstr = 0x72,
    streamunichar = 0x73,
    gestalt = 0x100,
    debugtrap = 0x101,
    getmemsize = 0x102,
    setmemsize = 0x103,
    jumpabs = 0x104,
    random = 0x110,
    setrandom = 0x111,
    quit = 0x120,
    verify = 0x121,
    restart = 0x122,
    save = 0x123,
    restore = 0x124,
    saveundo = 0x125,
    restoreundo = 0x126,
    protect = 0x127,
    glk = 0x130,
    getstringtbl = 0x140,
    setstringtbl = 0x141,
    getiosys = 0x148,
    setiosys = 0x149,
    linearsearch = 0x150,
    binarysearch = 0x151,
    linkedsearch = 0x152,
    callf = 0x160,
    callfi = 0x161,
    callfii = 0x162,
    callfiii = 0x163,
    mzero = 0x170,
    mcopy = 0x171,
    malloc = 0x178,
    mfree = 0x179,
    lumocall = 0x1000,
};
}

class StoryBuilder {
public:
    std::uint32_t ramStart = 0x800;
    std::uint32_t endMem = 0x1000;
    std::uint32_t stackSize = 0x800;
    std::uint32_t version = 0x00030100;
    std::uint32_t startFunc = 0;
    std::uint32_t decodingTable = 0;
    // The header is nine words, 36 bytes, so content starts after it and Build can fill it in
    // later.
    std::uint32_t at = 36;

    std::uint32_t Here() const { return at; }
    StoryBuilder& Org(std::uint32_t address) {
        at = address;
        return *this;
    }
    void Byte(std::uint32_t v) {
        // The buffer grows only when the position lies past its end, and the gap is filled with
        // zeros; after Org moves back, existing bytes are overwritten.
        if (bytes_.size() <= at) bytes_.resize(at + 1, 0);
        bytes_[at++] = static_cast<std::uint8_t>(v);
    }
    void Short(std::uint32_t v) {
        Byte(v >> 8);
        Byte(v);
    }
    void Word(std::uint32_t v) {
        Short(v >> 16);
        Short(v);
    }
    void PutWord(std::uint32_t address, std::uint32_t v) {
        const std::uint32_t saved = at;
        at = address;
        Word(v);
        at = saved;
    }
    void Bytes(std::initializer_list<std::uint32_t> list) {
        for (const std::uint32_t v : list)
            Byte(v);
    }
    std::uint32_t CString(const std::string& text) {
        const std::uint32_t address = at;
        Byte(0xE0);
        for (const char c : text)
            Byte(static_cast<std::uint8_t>(c));
        Byte(0);
        return address;
    }
    std::uint32_t UniString(const std::u32string& text) {
        const std::uint32_t address = at;
        Bytes({0xE2, 0, 0, 0});
        for (const char32_t c : text)
            Word(c);
        Word(0);
        return address;
    }

    // A function header: type 0xC0 (stack arguments) or 0xC1 (local arguments) and its locals-format pairs.
    std::uint32_t Function(std::uint8_t type, std::initializer_list<std::pair<int, int>> pairs = {}) {
        const std::uint32_t address = at;
        Byte(type);
        for (const auto& [size, count] : pairs) {
            Byte(static_cast<std::uint32_t>(size));
            Byte(static_cast<std::uint32_t>(count));
        }
        Bytes({0, 0});
        return address;
    }
    // A 0xC1 function with `count` 4-byte locals (local i at offset 4 * i).
    std::uint32_t Locals(int count) { return count == 0 ? Function(0xC1) : Function(0xC1, {{4, count}}); }

    // One instruction; `encoding` forces a 1-, 2- or 4-byte opcode number (0: the shortest).
    void I(std::uint32_t opcode, std::initializer_list<Operand> operands = {}, int encoding = 0) {
        I(opcode, std::vector<Operand>(operands), encoding);
    }
    void I(std::uint32_t opcode, const std::vector<Operand>& list, int encoding = 0) {
        // The top bits of the first byte give the opcode's width, which leaves 14 bits for the
        // number in the 2-byte form: saveundo, 0x125, is written as 0x81 0x25.
        if (encoding == 0) encoding = opcode < 0x80 ? 1 : opcode < 0x4000 ? 2 : 4;
        if (encoding == 1)
            Byte(opcode);
        else if (encoding == 2)
            Short(0x8000 | opcode);
        else
            Word(0xC0000000u | opcode);
        // Two modes share a byte, the first operand in the low half. Modes 9, 3 and 3 give 0x39
        // and 0x03, the unused half being 0.
        for (std::size_t i = 0; i < list.size(); i += 2) {
            const std::uint32_t low = list[i].mode;
            const std::uint32_t high = i + 1 < list.size() ? list[i + 1].mode : 0;
            Byte(low | (high << 4));
        }
        std::vector<std::uint32_t> labelFixups;
        for (const Operand& op : list) {
            if (op.label >= 0) {
                labelFixups.push_back(at);
                fixupLabels_.push_back(op.label);
                Word(0);
                continue;
            }
            switch (op.mode) {
            case 1:
            case 5:
            case 9:
            case 13:
                Byte(op.value);
                break;
            case 2:
            case 6:
            case 10:
            case 14:
                Short(op.value);
                break;
            case 3:
            case 7:
            case 11:
            case 15:
                Word(op.value);
                break;
            default:
                break;
            }
        }
        // Offsets count from the end of the instruction, which is known only now that the operands
        // are written. fixups_ gets its entries in the same order as fixupLabels_, and Build pairs
        // them by index.
        for (const std::uint32_t position : labelFixups)
            fixups_.push_back({position, at});
    }
    // A branch operand to a label (4-byte offset, taken relative to the end of the instruction).
    Operand To(int label) { return {3, 0, label}; }
    int NewLabel() { return nextLabel_++; }
    // A label may be bound before or after the branches to it, as long as that happens before
    // Build.
    void Bind(int label) { labels_[label] = at; }
    bool IsBound(int label) const { return labels_.count(label) != 0; }

    // Pads the file up to `extStart` (at least RAMSTART) and writes the header and checksum.
    std::vector<std::uint8_t> Build() {
        for (std::size_t i = 0; i < fixups_.size(); ++i) {
            const std::uint32_t target = labels_.at(fixupLabels_[i]);
            // A branch goes to instruction end + offset - 2, hence the + 2. With the end at 0x60
            // and the target at 0x70 the offset is 0x12; a backward branch wraps to a negative
            // number. For an unbound label the lookup above throws.
            PutWord(fixups_[i].first, target - fixups_[i].second + 2);
        }
        std::uint32_t length = std::max<std::uint32_t>(static_cast<std::uint32_t>(bytes_.size()), ramStart);
        // Rounds up to a multiple of 256, which the format requires of its segment boundaries:
        // 0x801 becomes 0x900, and 0x800 stays.
        length = (length + 255) / 256 * 256;
        bytes_.resize(length, 0);
        const std::uint32_t saved = at;
        at = 0;
        Bytes({'G', 'l', 'u', 'l'});
        Word(version);
        Word(ramStart);
        Word(length);
        Word(std::max(endMem, length));
        Word(stackSize);
        Word(startFunc);
        Word(decodingTable);
        // The checksum field has to be zero while the words are added up, also when Build runs
        // again over its own output.
        Word(0);
        at = saved;
        std::uint32_t sum = 0;
        for (std::uint32_t i = 0; i < length; i += 4)
            sum += Morvanel::VM::BigEndian::ReadInt32(bytes_.data(), i);
        Morvanel::VM::BigEndian::WriteInt32(bytes_.data(), 32, sum);
        return bytes_;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> fixups_; // operand position, instruction end
    std::vector<int> fixupLabels_;
    std::map<int, std::uint32_t> labels_;
    int nextLabel_ = 0;
};

} // namespace VmTest
