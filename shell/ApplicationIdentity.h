#pragma once
// The application's identity and version, written once: the configuration, the window's class and the
// installed desktop entry, icons, metadata and package (cmake/Packaging.cmake reads these lines) agree.
#include <string_view>

namespace shell::Identity {

// The name of the desktop entry, the icon and the metadata, and the window's class, so the desktop ties
// the window to its entry.
inline constexpr std::string_view ApplicationId = "com.morvanel.vellamore";
inline constexpr std::string_view ProductName = "Vellamore";
inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 8;
inline constexpr int VersionPatch = 0;
// When this version was released, for the installed metadata; moves with the version.
inline constexpr std::string_view ReleaseDate = "2026-12-18";

} // namespace shell::Identity
