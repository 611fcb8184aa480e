#pragma once

#include "Subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace toolkit {

// What Subscribe hands back for Unsubscribe, the same type for every event: a header can hold a token
// without the declarations of the event's argument types.
using EventToken = std::size_t;

// A multicast event. Handlers run in subscription order; a handler may subscribe or unsubscribe
// handlers (even itself) while the event is being raised: removed ones do not run, added ones run
// from the next raise. A subscriber that may go before the event's owner connects (Connect): the
// Subscription it gets removes its handler when it goes.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = EventToken;

    Event() = default;
    // Subscriptions know the event by its address.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Token Subscribe(Handler h) {
        handlers_.push_back({++last_, std::move(h)});
        return last_;
    }
    [[nodiscard]] Subscription Connect(Handler h) {
        if (!alive_) alive_ = std::make_shared<char>();
        const Token token = Subscribe(std::move(h));
        return Subscription(
            alive_, this, [](void* e, Token t) { static_cast<Event*>(e)->Unsubscribe(t); }, token);
    }
    Token operator+=(Handler h) { return Subscribe(std::move(h)); }
    void Unsubscribe(Token t) {
        for (auto& e : handlers_)
            if (e.token == t) e.token = 0;
        if (raising_ == 0) Compact();
    }
    void operator-=(Token t) { Unsubscribe(t); }
    void Clear() {
        for (auto& e : handlers_)
            e.token = 0;
        if (raising_ == 0) handlers_.clear();
    }
    bool Empty() const {
        for (const auto& e : handlers_)
            if (e.token != 0) return false;
        return true;
    }

    void Raise(Args... args) {
        ++raising_;
        struct Guard {
            Event* self;
            ~Guard() {
                if (--self->raising_ == 0) self->Compact();
            }
        } guard{this};
        const std::size_t n = handlers_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (handlers_[i].token == 0) continue;
            Handler h = handlers_[i].handler; // a copy: the handler may unsubscribe itself
            h(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
    }
    std::vector<Entry> handlers_;
    Token last_ = 0;
    int raising_ = 0;
    // Made by the first Connect; its subscriptions see through it whether this event still exists.
    std::shared_ptr<char> alive_;
};

} // namespace toolkit
