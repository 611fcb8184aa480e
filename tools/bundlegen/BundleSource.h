#pragma once
// Reads the built page folder, compresses each file with Brotli and writes the table as C++ source.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

struct BundleFile {
    std::string Key; // "/" + the file's path inside the page folder
    std::vector<std::uint8_t> Contents;
};

std::vector<BundleFile> ReadPageFolder(const std::filesystem::path& folder);
std::vector<std::uint8_t> CompressBrotli(const std::vector<std::uint8_t>& contents);

// Writes the definition of shell::BundledFiles() with the entries in hash order; when `progress` is
// given, one line per compressed file goes there as it is done.
void WriteBundleSource(const std::vector<BundleFile>& files, std::ostream& out,
                       std::ostream* progress = nullptr);

} // namespace tools
