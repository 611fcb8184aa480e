#pragma once

#include <memory>
#include <utility>

namespace toolkit {

// A timer or storyboard (DispatcherTimer, Storyboard) that one object owns and whose callbacks may
// capture that object. The host keeps a started one alive on its own, so when this handle goes (with
// its owner) or is given another, it cancels the old one: stopped, values left as they are, and every
// callback dropped.
template <class T> class Owned {
public:
    Owned() = default;
    explicit Owned(std::shared_ptr<T> owned) : owned_(std::move(owned)) {}
    template <class... Args> static Owned Make(Args&&... args) {
        return Owned(std::make_shared<T>(std::forward<Args>(args)...));
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept = default;
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            Reset();
            owned_ = std::move(other.owned_);
        }
        return *this;
    }
    ~Owned() { Reset(); }

    void Reset() {
        if (owned_) std::exchange(owned_, nullptr)->Cancel();
    }

    T* operator->() const { return owned_.get(); }
    T& operator*() const { return *owned_; }
    T* get() const { return owned_.get(); }
    explicit operator bool() const { return owned_ != nullptr; }

private:
    std::shared_ptr<T> owned_;
};

} // namespace toolkit
