#pragma once

#include <memory>
#include <utility>

namespace toolkit {

// For a callback handed to what may call it after its owner has gone (a dispatcher step, a fetch):
// Guard wraps it so that it does nothing once this handle, a member of the owner, has gone.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    template <class F> auto Guard(F callback) const {
        return [alive = std::weak_ptr<char>(alive_), callback = std::move(callback)](auto&&... args) {
            if (!alive.expired()) callback(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace toolkit
