// The handles that tie callbacks to their owner's life: Owned timers and storyboards, event
// subscriptions and guarded callbacks.
#include "toolkit/core/Lifetime.h"
#include "toolkit/core/Dispatcher.h"
#include "toolkit/core/DispatcherTimer.h"
#include "toolkit/core/Element.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/Owned.h"
#include "toolkit/core/Storyboard.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace toolkit;
using headless::HeadlessApp;

namespace {

// An owner whose timer and storyboard write into it, as a control's do.
struct Owner {
    // The callbacks capture this, which is sound only because the handles holding them are members
    // and end with the owner.
    explicit Owner(int& writes) : writes(writes) {
        timer->SetInterval(10);
        // The this-> picks the member; plain writes would name the constructor's parameter, which
        // the lambda does not capture.
        timer->Tick += [this] { ++this->writes; };
        fade->Add(DoubleAnimation{[this] { return value; },
                                  [this](double v) {
                                      value = v;
                                      ++this->writes;
                                  },
                                  {{100, 1}}});
        fade->Completed += [this] { ++this->writes; };
    }
    // Refers to a counter outside the owner, so the test can still read it after the owner is
    // destroyed.
    int& writes;
    double value = 0;
    // The handles are declared after value and are therefore destroyed before it, so what the
    // callbacks write to outlives them.
    Owned<DispatcherTimer> timer = Owned<DispatcherTimer>::Make();
    Owned<Storyboard> fade = Owned<Storyboard>::Make();
};

} // namespace

TEST(Owned, ARunningTimerAndStoryboardGoWithTheirOwner) {
    HeadlessApp app;
    int writes = 0;
    auto owner = std::make_unique<Owner>(writes);
    owner->timer->Start();
    owner->fade->Begin();
    app.Advance(30);
    // Proves that the callbacks were really running, without which the unchanged count further
    // down would mean nothing.
    ASSERT_GT(writes, 0);
    ASSERT_EQ(app.GetHost().RunningTimers(), 1u);
    ASSERT_EQ(app.GetHost().RunningStoryboards(), 1u);
    const int before = writes;
    owner.reset();
    EXPECT_EQ(writes, before) << "cancelling puts no value back";
    EXPECT_EQ(app.GetHost().RunningTimers(), 0u);
    EXPECT_EQ(app.GetHost().RunningStoryboards(), 0u);
    // Long enough for many 10 ms ticks and for the rest of the fade, so a callback left behind
    // would raise the count.
    app.Advance(500);
    EXPECT_EQ(writes, before);
}

TEST(Owned, AnotherTimerInTheHandleCancelsTheOldOne) {
    HeadlessApp app;
    int oldTicks = 0, newTicks = 0;
    auto handle = Owned<DispatcherTimer>::Make();
    handle->SetInterval(10);
    handle->Tick += [&] { ++oldTicks; };
    handle->Start();
    // The assignment cancels the first timer although it was started. No time has passed yet, so
    // it has never ticked, and the 50 ms that follow give the new one 50 / 10 = 5 ticks.
    handle = Owned<DispatcherTimer>::Make();
    handle->SetInterval(10);
    handle->Tick += [&] { ++newTicks; };
    handle->Start();
    app.Advance(50);
    EXPECT_EQ(oldTicks, 0);
    EXPECT_EQ(newTicks, 5);
}

TEST(Owned, AStoryboardCanLetItselfGoFromItsOwnCompletion) {
    HeadlessApp app;
    auto board = Owned<Storyboard>::Make(100);
    int completed = 0, later = 0;
    // Captures the handle by reference and lets the storyboard go while its Completed is still
    // being raised; the raise has to survive that and skip the handlers that remain.
    board->Completed += [&] {
        ++completed;
        board.Reset();
    };
    board->Completed += [&] { ++later; }; // dropped with the storyboard
    board->Begin();
    app.Advance(200);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(board);
    EXPECT_EQ(app.GetHost().RunningStoryboards(), 0u);
}

// An element carries a dozen events and most never get a handler: such an event is one pointer.
TEST(Event, OneNobodyHandlesIsAPointerAndDoesNothing) {
    EXPECT_EQ(sizeof(Event<MouseButtonEventArgs&>), sizeof(void*));
    Event<int> event;
    EXPECT_TRUE(event.Empty());
    event.Raise(1);
    // This event never handed out a token, so removing one must simply do nothing.
    event.Unsubscribe(1);
    event.Clear();
    EXPECT_TRUE(event.Empty());
}

TEST(Event, AHandlerRemovedDuringARaiseDoesNotRunAndOneAddedRunsFromTheNext) {
    Event<int> event;
    std::vector<std::string> ran;
    EventToken second = 0;
    bool added = false;
    event += [&](int n) {
        ran.push_back("first " + std::to_string(n));
        // On the first raise this removes the second handler before its turn, so it never runs. On
        // the second raise the token is already gone and the call has no effect.
        event.Unsubscribe(second);
        // The flag keeps the second raise from adding another handler. The one added during raise
        // 1 waits, and first runs in raise 2.
        if (!added) event += [&](int m) { ran.push_back("added " + std::to_string(m)); };
        added = true;
    };
    // Evaluated from the right: += subscribes and returns the token, which is then stored where
    // the first handler reads it by reference.
    second = event += [&](int n) { ran.push_back("second " + std::to_string(n)); };
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first 1", "first 2", "added 2"}));
    event.Clear();
    EXPECT_TRUE(event.Empty());
    event.Raise(3);
    EXPECT_EQ(ran.size(), 3u);
}

TEST(Subscription, EndsWithTheSubscriberAndOutlivesTheEventHarmlessly) {
    std::vector<std::string> seen;
    auto event = std::make_unique<Event<int>>();
    {
        // Leaving the block ends this subscription, so the value 2 reaches only the later one.
        Subscription gone = event->Connect([&](int v) { seen.push_back("gone " + std::to_string(v)); });
        event->Raise(1);
    }
    Subscription kept = event->Connect([&](int v) { seen.push_back("kept " + std::to_string(v)); });
    event->Raise(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"gone 1", "kept 2"}));
    EXPECT_TRUE(kept.Connected());
    // The event goes first: the subscription knows, and its end touches nothing.
    event.reset();
    EXPECT_FALSE(kept.Connected());
    kept.Reset();
}

TEST(Subscription, AMovedSubscriptionKeepsTheHandlerAndAReplacedOneEnds) {
    Event<> event;
    int first = 0, second = 0;
    Subscription s = event.Connect([&] { ++first; });
    // The connection passes to moved and s is left unconnected, so the next raise counts first
    // once, not twice or never.
    Subscription moved = std::move(s);
    event.Raise();
    // Assigning over a live subscription ends the old one, so the second raise reaches only the
    // new handler.
    moved = event.Connect([&] { ++second; });
    event.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(s.Connected());
}

TEST(Lifetime, AGuardedDispatcherStepDoesNothingOnceItsOwnerHasGone) {
    HeadlessApp app;
    int ran = 0;
    // The optional lets the test end the lifetime at a chosen moment, before the end of the scope.
    auto life = std::make_optional<Lifetime>();
    Dispatcher::BeginInvoke(life->Guard([&] { ++ran; }));
    app.RunPending();
    Dispatcher::BeginInvoke(life->Guard([&] { ++ran; }));
    // The second step is already queued when the lifetime ends. The dispatcher still gets to it,
    // but the guard skips the callback and ran stays at 1.
    life.reset();
    app.RunPending();
    EXPECT_EQ(ran, 1);
}
