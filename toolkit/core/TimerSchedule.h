#pragma once

// The started timers and begun storyboards of one Host: when the next of them is due, and running
// the due ones at the start of a turn. The host owns it; a timer or storyboard reaches it through
// Host::Current() when started, and forgets it when the host goes.

#include <cstddef>
#include <memory>
#include <vector>

namespace toolkit {

class DispatcherTimer;
class Host;
class Storyboard;

class TimerSchedule {
public:
    // What only the schedule can make: the calls a timer or storyboard takes from it alone.
    class Key {
        friend class TimerSchedule;
        Key() = default;
    };

    explicit TimerSchedule(Host& host) : host_(host) {}
    TimerSchedule(const TimerSchedule&) = delete;
    TimerSchedule& operator=(const TimerSchedule&) = delete;
    // What is still started forgets the schedule: stopping it later is then a no-op.
    ~TimerSchedule();

    double Now() const;

    // Starting a started timer restarts its period.
    void Start(DispatcherTimer& timer);
    void Stop(DispatcherTimer& timer);
    void Start(Storyboard& board);
    void Stop(Storyboard& board);

    std::size_t TimerCount() const { return timers_.size(); }
    std::size_t StoryboardCount() const { return storyboards_.size(); }

    // How often storyboards are advanced while one runs (ms).
    double FrameInterval() const { return frameInterval_; }
    void SetFrameInterval(double ms) { frameInterval_ = ms; }

    // The earliest time at which something is due (at least `now`), Infinity when nothing is.
    double NextDue(double now) const;
    // Ticks the timers due at `now`, in the order they fell due, then advances the storyboards and
    // raises Completed on those that finished. A tick or handler that throws goes to the host's
    // UnhandledException, and the rest still run.
    void RunDue(double now);

private:
    struct TimerEntry {
        DispatcherTimer* Timer;
        std::shared_ptr<DispatcherTimer> KeepAlive;
        double Due;
    };
    struct StoryboardEntry {
        Storyboard* Board;
        std::shared_ptr<Storyboard> KeepAlive;
    };

    bool IsStarted(const Storyboard& board) const;
    void RunTimers(double now);
    void RunStoryboards(double now);

    Host& host_;
    std::vector<TimerEntry> timers_;
    std::vector<StoryboardEntry> storyboards_;
    double frameInterval_ = 16;
};

} // namespace toolkit
