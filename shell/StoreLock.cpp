#include "StoreLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace shell {

StoreLock StoreLock::Take(const StoragePlace& place) {
    std::error_code error;
    // Never through a link to something absent: the guard says why such a store cannot be opened.
    std::filesystem::create_directories(place.Folder, error);
    if (error) return {State::Unavailable, -1};
    const std::filesystem::path file = place.Folder / (place.DatabaseName + ".lock");
    // Close-on-exec: the web view's helper processes would otherwise hold it past the window's end.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return {State::Unavailable, -1};
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return {State::Taken, descriptor};
    const State state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(descriptor);
    return {state, -1};
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : state_(other.state_), descriptor_(std::exchange(other.descriptor_, -1)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this == &other) return *this;
    if (descriptor_ >= 0) ::close(descriptor_);
    state_ = other.state_;
    descriptor_ = std::exchange(other.descriptor_, -1);
    return *this;
}

StoreLock::~StoreLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

StorageGuardResult KeptByAnotherRun(const StoragePlace& place) {
    return StorageOff(place.Folder, "the saved games are in use by another Vellamore window");
}

} // namespace shell
