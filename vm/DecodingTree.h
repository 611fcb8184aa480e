#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Morvanel::VM {

inline constexpr std::uint8_t GLULX_HUFF_NODE_BRANCH = 0;
inline constexpr std::uint8_t GLULX_HUFF_NODE_END = 1;

// A leaf of a compressed string: the same record whether it comes from the tree or from memory.
struct StrLeaf {
    std::uint8_t type = GLULX_HUFF_NODE_END;
    std::uint32_t ch = 0;      // character leaves
    std::uint32_t address = 0; // embedded string: its first character; indirect: the reference
    std::uint32_t argCount = 0;
    std::uint32_t argsAt = 0;
};

// The cached decoding tree: nodes in one array, children by index (-1: no node).
struct DecodingTree {
    struct Node {
        StrLeaf leaf;
        std::int32_t left = -1;
        std::int32_t right = -1;
    };
    std::vector<Node> nodes;
    std::int32_t root = -1;
};

} // namespace Morvanel::VM
