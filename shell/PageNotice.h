#pragma once
// What the page is told at its start about the saved games (and, after the page had to be opened
// again, about the game that was lost): set on the main thread, read by the requests decoding on the
// worker threads.
#include <mutex>
#include <string>

namespace shell {

class PageNotice {
public:
    explicit PageNotice(std::string text) : text_(std::move(text)) {}

    std::string Text() const {
        const std::lock_guard lock(mutex_);
        return text_;
    }
    void Set(std::string text) {
        const std::lock_guard lock(mutex_);
        text_ = std::move(text);
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

} // namespace shell
