#pragma once

#include <cstddef>

namespace Vellamore {

// A file compiled into the game package at build time: the story image and the data files.
struct EmbeddedResource {
    const char* Name; // "Vellamore.GameFiles.Settings.xml", ...
    const unsigned char* Data;
    std::size_t Size;
};

// Generated at build time (game/cmake/EmbedResources.cmake), in the listed order.
extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;

} // namespace Vellamore
