#pragma once
// A folder made for one run of the shell, removed with everything in it when its owner goes.
#include <filesystem>
#include <optional>
#include <string_view>

namespace shell {

class TemporaryFolder {
public:
    // A new folder "<prefix>XXXXXX" (readable by this user only) in `parent`; none when it cannot be made.
    static std::optional<TemporaryFolder> Make(const std::filesystem::path& parent, std::string_view prefix);

    TemporaryFolder(TemporaryFolder&& other) noexcept;
    TemporaryFolder& operator=(TemporaryFolder&& other) noexcept;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& Path() const { return path_; }

private:
    explicit TemporaryFolder(std::filesystem::path path) : path_(std::move(path)) {}
    void Remove() noexcept;

    std::filesystem::path path_; // empty once moved from
};

} // namespace shell
