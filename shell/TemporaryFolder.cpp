/*
 * Ties a directory's life to one object: a move hands the path on, and whichever object still
 * holds it deletes the tree.
 */
#include "TemporaryFolder.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace shell {

std::optional<TemporaryFolder> TemporaryFolder::Make(const std::filesystem::path& parent,
                                                     std::string_view prefix) {
    const std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return std::nullopt;
    return TemporaryFolder(std::filesystem::path(name.data()));
}

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TemporaryFolder& TemporaryFolder::operator=(TemporaryFolder&& other) noexcept {
    if (this != &other) {
        Remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

TemporaryFolder::~TemporaryFolder() {
    Remove();
}

void TemporaryFolder::Remove() noexcept {
    if (path_.empty()) return;
    std::error_code error;
    // Taking an error_code keeps a failed removal from throwing out of this noexcept function;
    // what remains is left behind.
    std::filesystem::remove_all(path_, error);
    path_.clear();
}

} // namespace shell
