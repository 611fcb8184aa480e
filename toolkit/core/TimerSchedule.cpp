/*
 * Holds the started timers and storyboards of a host and runs those that are due. Starting one
 * records it and wakes the host, which can ask NextDue how long to wait and call RunDue with the
 * time. Handlers may start or stop entries while they run, so both loops walk a copy and check the
 * live list before each call.
 */
#include "TimerSchedule.h"

#include "DispatcherTimer.h"
#include "Host.h"
#include "Primitives.h"
#include "Storyboard.h"

#include <algorithm>

namespace toolkit {

TimerSchedule::~TimerSchedule() {
    for (auto& t : timers_)
        t.Timer->ForgetSchedule(Key{});
    for (auto& s : storyboards_)
        s.Board->ForgetSchedule(Key{});
}

double TimerSchedule::Now() const {
    return host_.Now();
}

bool TimerSchedule::IsStarted(const Storyboard& board) const {
    return std::any_of(storyboards_.begin(), storyboards_.end(),
                       [&](const StoryboardEntry& e) { return e.Board == &board; });
}

void TimerSchedule::Start(DispatcherTimer& timer) {
    // The period is at least 1 ms, so an interval of zero cannot be due again at the same instant.
    const double due = Now() + std::max(1.0, timer.Interval());
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [&](const TimerEntry& e) { return e.Timer == &timer; });
    if (it == timers_.end())
        timers_.push_back({&timer, timer.weak_from_this().lock(), due});
    else
        it->Due = due;
    host_.WakeWhenDue();
}

void TimerSchedule::Stop(DispatcherTimer& timer) {
    std::erase_if(timers_, [&](const TimerEntry& e) { return e.Timer == &timer; });
}

void TimerSchedule::Start(Storyboard& board) {
    if (!IsStarted(board)) storyboards_.push_back({&board, board.weak_from_this().lock()});
    host_.WakeWhenDue();
}

void TimerSchedule::Stop(Storyboard& board) {
    std::erase_if(storyboards_, [&](const StoryboardEntry& e) { return e.Board == &board; });
}

double TimerSchedule::NextDue(double now) const {
    double next = Infinity;
    for (const auto& t : timers_)
        next = std::min(next, t.Due);
    // A storyboard that animates nothing needs no frames: only its end is due, and never when it repeats.
    for (const auto& s : storyboards_) {
        if (s.Board->Animates()) next = std::min(next, now + frameInterval_);
        if (!s.Board->RepeatForever()) next = std::min(next, s.Board->EndTime());
    }
    // An overdue entry counts as due now, so the result does not lie in the past.
    return next < Infinity ? std::max(next, now) : Infinity;
}

void TimerSchedule::RunDue(double now) {
    RunTimers(now);
    RunStoryboards(now);
}

void TimerSchedule::RunTimers(double now) {
    std::vector<TimerEntry> due;
    for (const auto& t : timers_)
        if (t.Due <= now) due.push_back(t);
    std::stable_sort(due.begin(), due.end(),
                     [](const TimerEntry& a, const TimerEntry& b) { return a.Due < b.Due; });
    for (auto& entry : due) {
        // Still started? (an earlier tick may have stopped it)
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const TimerEntry& e) { return e.Timer == entry.Timer; });
        if (it == timers_.end()) continue;
        DispatcherTimer& t = *entry.Timer;
        // Set before the tick, so a handler that restarts the timer has the last word. Counted
        // from now, missed periods are not made up: due at 100 and run at 135 with interval 10, it
        // ticks once and is next due at 145.
        it->Due = now + std::max(1.0, t.Interval());
        host_.Guarded([&] { t.Tick.Raise(); });
    }
}

void TimerSchedule::RunStoryboards(double now) {
    const std::vector<StoryboardEntry> active = storyboards_;
    for (const auto& entry : active) {
        if (!IsStarted(*entry.Board)) continue;
        // Stays true if Advance throws, so the storyboard is kept and tried again on the next run.
        bool running = true;
        host_.Guarded([&] { running = entry.Board->Advance(now, Key{}); });
        if (running) continue;
        // Removed before Completed is raised, so a handler can begin the same storyboard again.
        Stop(*entry.Board);
        host_.Guarded([&] { entry.Board->Completed.Raise(); });
    }
}

} // namespace toolkit
