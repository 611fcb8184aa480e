#pragma once

#include "Event.h"
#include "TimerSchedule.h"

#include <memory>

namespace toolkit {

// A repeating timer on the current Host's clock: Tick every Interval ms while started. A started
// timer stays alive while it runs even if nobody else holds it (when created with make_shared).
class DispatcherTimer : public std::enable_shared_from_this<DispatcherTimer> {
public:
    DispatcherTimer() = default;
    DispatcherTimer(const DispatcherTimer&) = delete;
    DispatcherTimer& operator=(const DispatcherTimer&) = delete;
    ~DispatcherTimer();

    double Interval() const { return interval_; }
    // Takes effect from the next start (as the platform does for a running timer: restarts the period).
    void SetInterval(double ms);
    void Start();
    void Stop();
    // For an owner that goes (Owned): stops and drops every Tick handler.
    void Cancel();
    bool IsEnabled() const { return running_; }

    Event<> Tick;

    // The schedule is going with its host.
    void ForgetSchedule(TimerSchedule::Key) { schedule_ = nullptr; }

private:
    double interval_ = 0;
    bool running_ = false;
    TimerSchedule* schedule_ = nullptr;
};

} // namespace toolkit
