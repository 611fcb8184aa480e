#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Morvanel::VM {

constexpr std::uint32_t ChunkId(std::string_view name) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

// The save container: an IFF "FORM" of type "IFZS" holding named chunks. Reading refuses anything that is
// not such a container with a fixed message (an argument error); unknown chunks are kept and ignored.
class Quetzal {
public:
    using Bytes = std::vector<std::uint8_t>;

    // The big-endian number of a four-character chunk name, first character in the high byte.
    static constexpr std::uint32_t StrToID(std::string_view name) { return ChunkId(name); }

    static constexpr std::uint32_t FORM = ChunkId("FORM");
    static constexpr std::uint32_t LIST = ChunkId("LIST");
    static constexpr std::uint32_t CAT_ = ChunkId("CAT ");
    static constexpr std::uint32_t IFZS = ChunkId("IFZS");

    static Quetzal FromBytes(std::span<const std::uint8_t> file);
    // The whole container: FORM header, the chunks in the order they were first set, and the pad byte.
    Bytes ToBytes() const;

    // The chunk's data, or null when absent.
    const Bytes* Find(std::uint32_t id) const;
    const Bytes* Find(std::string_view name) const { return Find(StrToID(name)); }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Sets or replaces a chunk; a replaced chunk keeps its place in the order.
    void Set(std::uint32_t id, Bytes data);
    void Set(std::string_view name, Bytes data) { Set(StrToID(name), std::move(data)); }

    // The length word followed by the delta of the changed block against the original one.
    static Bytes CompressMemory(std::span<const std::uint8_t> original, std::uint32_t originalStart,
                                std::uint32_t originalLength, std::span<const std::uint8_t> changed,
                                std::uint32_t changedStart, std::uint32_t changedLength);
    // The RAM described by a length word and delta against the original RAM. A length above maxLength is
    // refused (the memory it needs could never be had).
    static Bytes DecompressMemory(std::span<const std::uint8_t> originalRam,
                                  std::span<const std::uint8_t> block, std::uint32_t maxLength = 0xFFFFFFFFu);
    // The RAM length a delta block claims (its length word); the same refusals as DecompressMemory.
    static std::uint32_t DecompressedLength(std::span<const std::uint8_t> originalRam,
                                            std::span<const std::uint8_t> block, std::uint32_t maxLength);
    // Decodes the delta into `ram`, which is as long as the block claims and holds zeros.
    static void DecompressMemoryInto(std::span<const std::uint8_t> originalRam,
                                     std::span<const std::uint8_t> block, std::span<std::uint8_t> ram);

private:
    std::vector<std::pair<std::uint32_t, Bytes>> chunks_;
    std::unordered_map<std::uint32_t, std::size_t> index_; // id to its place in chunks_
};

} // namespace Morvanel::VM
