#pragma once

#include "DispatcherTimer.h"
#include "Event.h"
#include "Owned.h"

#include <functional>
#include <memory>

namespace toolkit {

// A value moved from From to To over Duration ms, computed on a DispatcherTimer every Interval ms
// (default 10) from the elapsed clock time, not from the number of ticks. Compute(from, to, percent)
// gives the value (default: linear). CurrentTimeInvalidated follows every tick; Completed follows the
// tick that reaches 100 %, after which the animation stops.
class TimerAnimation {
public:
    TimerAnimation();
    TimerAnimation(const TimerAnimation&) = delete;
    TimerAnimation& operator=(const TimerAnimation&) = delete;

    double From = 0;
    double To = 1;
    double Duration = 1000;
    std::function<double(double from, double to, double percent)> Compute;

    double Interval() const;
    void SetInterval(double ms);
    void Begin();
    void Stop();
    bool IsRunning() const;
    // 0..1 of the last tick.
    double Percent() const { return percent_; }
    double CurrentValue() const { return value_; }

    Event<> CurrentTimeInvalidated;
    Event<> Completed;

private:
    void OnTick();
    Owned<DispatcherTimer> timer_;
    double start_ = 0;
    double percent_ = 0;
    double value_ = 0;
};

} // namespace toolkit
