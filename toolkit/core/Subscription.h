#pragma once

#include <cstddef>
#include <memory>

namespace toolkit {

// One handler on an Event (Event::Connect), for a subscriber that may go before the event's owner:
// the handler is removed when this handle goes or is reset. An event that went first is not touched.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> eventAlive, void* event, void (*unsubscribe)(void*, std::size_t),
                 std::size_t token)
        : eventAlive_(std::move(eventAlive)), event_(event), unsubscribe_(unsubscribe), token_(token) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this == &other) return *this;
        Reset();
        eventAlive_ = std::move(other.eventAlive_);
        event_ = other.event_;
        unsubscribe_ = other.unsubscribe_;
        token_ = other.token_;
        other.event_ = nullptr;
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (event_ && !eventAlive_.expired()) unsubscribe_(event_, token_);
        event_ = nullptr;
        eventAlive_.reset();
    }
    bool Connected() const { return event_ && !eventAlive_.expired(); }

private:
    std::weak_ptr<void> eventAlive_;
    void* event_ = nullptr;
    void (*unsubscribe_)(void*, std::size_t) = nullptr;
    std::size_t token_ = 0;
};

} // namespace toolkit
