/*
 * Holds a saved game as a list of named chunks, read from and written to an IFF container, and
 * packs RAM into a delta against the original RAM. FromBytes checks each length against the bytes
 * left before slicing, then stores the chunks through Set; ToBytes writes them back in the list's
 * order. The delta functions are static and work apart from the chunks: CompressMemory makes a
 * block, and DecompressMemory checks its length word, makes zeroed room and lets
 * DecompressMemoryInto fill it.
 */
#include "Quetzal.h"

#include "BigEndian.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace Morvanel::VM {

namespace {

std::uint32_t ReadWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    return BigEndian::ReadInt32(bytes.data() + at, 0);
}

void AppendWord(Quetzal::Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

[[noreturn]] void Refuse(const char* message) {
    throw std::invalid_argument(message);
}

constexpr std::uint32_t MaxLength = 0x7FFFFFFF;

// How many bytes from `at` on, at most `most`, are as they were (the original reads as zeros past its
// end). Saving undo state runs this over the whole RAM every turn, and most of it never changes: within
// the original it compares eight bytes at a time.
std::uint32_t UnchangedRun(const std::uint8_t* before, std::uint32_t originalLength,
                           const std::uint8_t* after, std::uint32_t at, std::uint32_t most) {
    std::uint32_t n = 0;
    while (n + 8 <= most && std::uint64_t{at} + n + 8 <= originalLength &&
           std::memcmp(after + at + n, before + at + n, 8) == 0)
        n += 8;
    // Finishes byte by byte: the last few bytes, the block where a difference was found, and what
    // lies past the original's end.
    while (n < most && after[at + n] == (at + n < originalLength ? before[at + n] : 0))
        ++n;
    return n;
}

} // namespace

Quetzal Quetzal::FromBytes(std::span<const std::uint8_t> file) {
    if (file.size() < 4) Refuse("Invalid IFF type");
    const std::uint32_t type = ReadWord(file, 0);
    if (type != FORM && type != LIST && type != CAT_) Refuse("Invalid IFF type");
    if (file.size() < 8) Refuse("Quetzal file is too short");
    const std::uint32_t length = ReadWord(file, 4);
    // The size was checked to be at least 8, so the subtraction cannot wrap. Bytes after the
    // stated length, such as the pad byte from ToBytes, are ignored.
    if (length > MaxLength || file.size() - 8 < length) Refuse("Quetzal file is too short");
    const auto body = file.subspan(8, length);
    if (body.size() < 4 || ReadWord(body, 0) != IFZS) Refuse("Wrong IFF sub-type: not a Quetzal file");

    Quetzal result;
    std::size_t at = 4;
    while (at < body.size()) {
        if (body.size() - at < 8) Refuse("Chunk extends past end of file");
        const std::uint32_t id = ReadWord(body, at);
        const std::uint32_t size = ReadWord(body, at + 4);
        at += 8;
        if (size > MaxLength || body.size() - at < size) Refuse("Chunk extends past end of file");
        const auto data = body.subspan(at, size);
        // A repeated id replaces the earlier data but keeps the earlier place.
        result.Set(id, Bytes(data.begin(), data.end()));
        at += size;
    }
    return result;
}

Quetzal::Bytes Quetzal::ToBytes() const {
    Bytes out;
    AppendWord(out, FORM);
    AppendWord(out, 0);
    AppendWord(out, IFZS);
    for (const auto& [id, data] : chunks_) {
        AppendWord(out, id);
        AppendWord(out, static_cast<std::uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    // The length leaves out the first eight bytes and the pad. One chunk of 5 bytes gives 25 bytes
    // in all and a length of 17; being odd, it gets a zero byte, making 26.
    const auto formLength = static_cast<std::uint32_t>(out.size() - 8);
    if (formLength % 2 != 0) out.push_back(0);
    BigEndian::WriteInt32(out.data(), 4, formLength);
    return out;
}

// The pointer aims into chunks_, so a Set that adds a chunk can leave it dangling.
const Quetzal::Bytes* Quetzal::Find(std::uint32_t id) const {
    const auto found = index_.find(id);
    return found == index_.end() ? nullptr : &chunks_[found->second].second;
}

void Quetzal::Set(std::uint32_t id, Bytes data) {
    // The current size is the place a new chunk will take; chunks are not removed, so stored
    // places stay right.
    const auto [found, added] = index_.try_emplace(id, chunks_.size());
    if (added)
        chunks_.emplace_back(id, std::move(data));
    else
        chunks_[found->second].second = std::move(data);
}

// After the length word, a changed byte is stored as its XOR with the original, and a run of
// unchanged ones as a zero and the run length less one. Original 10 20 30 40 against 10 20 31 40
// (hex) gives the length 4, then 00 01, 01, 00 00.
Quetzal::Bytes Quetzal::CompressMemory(std::span<const std::uint8_t> original, std::uint32_t originalStart,
                                       std::uint32_t originalLength, std::span<const std::uint8_t> changed,
                                       std::uint32_t changedStart, std::uint32_t changedLength) {
    if (std::uint64_t{originalStart} + originalLength > original.size())
        Refuse("Original array is too small");
    if (std::uint64_t{changedStart} + changedLength > changed.size()) Refuse("Changed array is too small");
    if (changedLength < originalLength) Refuse("New block must be no smaller than old block");

    const std::uint8_t* before = original.data() + originalStart;
    const std::uint8_t* after = changed.data() + changedStart;
    Bytes out;
    out.reserve(4 + changedLength / 64);
    AppendWord(out, changedLength);
    std::uint32_t i = 0;
    while (i < changedLength) {
        const std::uint8_t x = after[i] ^ (i < originalLength ? before[i] : 0);
        if (x != 0) {
            out.push_back(x);
            ++i;
            continue;
        }
        // A run stops at 256 bytes so that its length less one fits a byte: 600 unchanged bytes
        // become runs of 256, 256 and 88.
        const std::uint32_t run =
            1 + UnchangedRun(before, originalLength, after, i + 1, std::min(255u, changedLength - i - 1));
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(run - 1));
        i += run;
    }
    return out;
}

std::uint32_t Quetzal::DecompressedLength(std::span<const std::uint8_t> originalRam,
                                          std::span<const std::uint8_t> block, std::uint32_t maxLength) {
    if (block.size() < 4) Refuse("Compressed block is too short");
    const std::uint32_t length = ReadWord(block, 0);
    if (length < originalRam.size())
        Refuse("Compressed block's length tag must be no less than original block's size");
    if (length > maxLength) Refuse("Compressed block's length tag is too large");
    return length;
}

void Quetzal::DecompressMemoryInto(std::span<const std::uint8_t> originalRam,
                                   std::span<const std::uint8_t> block, std::span<std::uint8_t> ram) {
    const std::size_t length = ram.size();
    const std::size_t originalLength = originalRam.size();
    // Starting from a copy of the original lets a run merely move p. It needs ram to be at least
    // as long as originalRam, which DecompressedLength enforces for DecompressMemory.
    std::copy(originalRam.begin(), originalRam.end(), ram.begin());
    std::size_t p = 0;
    // A refusal midway leaves ram partly decoded; a block that ends early leaves the rest as it
    // was copied.
    for (std::size_t at = 4; at < block.size(); ++at) {
        const std::uint8_t b = block[at];
        if (b == 0) {
            if (++at == block.size()) Refuse("Compressed block ends inside a run");
            const std::size_t run = std::size_t{block[at]} + 1;
            // p stays at or below length, so the subtraction cannot wrap.
            if (run > length - p) Refuse("Compressed block runs past its length tag");
            p += run; // unchanged bytes: already copied from the original RAM
        } else {
            if (p >= length) Refuse("Compressed block runs past its length tag");
            ram[p] = static_cast<std::uint8_t>((p < originalLength ? originalRam[p] : 0) ^ b);
            ++p;
        }
    }
}

Quetzal::Bytes Quetzal::DecompressMemory(std::span<const std::uint8_t> originalRam,
                                         std::span<const std::uint8_t> block, std::uint32_t maxLength) {
    Bytes ram;
    try {
        // The length word can ask for close to 4 GiB, so a failed allocation is reported as a bad
        // block.
        ram.assign(DecompressedLength(originalRam, block, maxLength), 0);
    } catch (const std::bad_alloc&) {
        Refuse("Compressed block's length tag is too large");
    }
    DecompressMemoryInto(originalRam, block, ram);
    return ram;
}

} // namespace Morvanel::VM
