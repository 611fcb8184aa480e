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
        State& state = Held();
        state.handlers.push_back({++state.last, std::move(h)});
        return state.last;
    }
    [[nodiscard]] Subscription Connect(Handler h) {
        State& state = Held();
        if (!state.alive) state.alive = std::make_shared<char>();
        const Token token = Subscribe(std::move(h));
        return Subscription(
            state.alive, this, [](void* e, Token t) { static_cast<Event*>(e)->Unsubscribe(t); }, token);
    }
    Token operator+=(Handler h) { return Subscribe(std::move(h)); }
    void Unsubscribe(Token t) {
        if (!state_) return;
        for (auto& e : state_->handlers)
            if (e.token == t) e.token = 0;
        if (state_->raising == 0) Compact();
    }
    void operator-=(Token t) { Unsubscribe(t); }
    void Clear() {
        if (!state_) return;
        for (auto& e : state_->handlers)
            e.token = 0;
        if (state_->raising == 0) state_->handlers.clear();
    }
    bool Empty() const {
        if (!state_) return true;
        for (const auto& e : state_->handlers)
            if (e.token != 0) return false;
        return true;
    }

    void Raise(Args... args) {
        if (!state_) return;
        // The state stays where it is while the event lives, whatever the handlers subscribe.
        State& state = *state_;
        ++state.raising;
        struct Guard {
            Event* self;
            ~Guard() {
                if (--self->state_->raising == 0) self->Compact();
            }
        } guard{this};
        const std::size_t n = state.handlers.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (state.handlers[i].token == 0) continue;
            Handler h = state.handlers[i].handler; // a copy: the handler may unsubscribe itself
            h(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    // What the event holds once it has had a handler; an element carries many events that never get
    // one, each a pointer until then.
    struct State {
        std::vector<Entry> handlers;
        Token last = 0;
        int raising = 0;
        // Made by the first Connect; its subscriptions see through it whether this event still exists.
        std::shared_ptr<char> alive;
    };
    State& Held() {
        if (!state_) state_ = std::make_unique<State>();
        return *state_;
    }
    void Compact() {
        std::erase_if(state_->handlers, [](const Entry& e) { return e.token == 0; });
    }
    std::unique_ptr<State> state_;
};

} // namespace toolkit
