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

// Every file of the built page folder, sorted by key. A folder that is missing, holds no file, or lacks
// the host page or the boot manifest fails with a runtime_error naming what is missing: a table made
// from it would answer every request with an error.
std::vector<BundleFile> ReadPageFolder(const std::filesystem::path& folder);
std::vector<std::uint8_t> CompressBrotli(const std::vector<std::uint8_t>& contents);

// Writes the definition of shell::BundledFiles() with the entries in hash order; when `progress` is
// given, one line per compressed file goes there as it is done. No files is an error (runtime_error).
void WriteBundleSource(const std::vector<BundleFile>& files, std::ostream& out,
                       std::ostream* progress = nullptr);

} // namespace tools
