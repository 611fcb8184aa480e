#pragma once

#include "Event.h"
#include "Primitives.h"
#include "TimerSchedule.h"

#include <functional>
#include <memory>
#include <vector>

namespace toolkit {

enum class KeyFrameKind : std::uint8_t { Linear, Discrete };

// A value reached at KeyTime ms after the animation's begin: moving linearly from the previous value,
// or jumping to it at that time.
template <class T> struct KeyFrame {
    double KeyTime = 0;
    T Value{};
    KeyFrameKind Kind = KeyFrameKind::Linear;
};

// Key frames of one value, reached through a getter and a setter. The value before the first key
// frame is the target's current value when the storyboard begins.
template <class T> struct KeyFrameAnimation {
    std::function<T()> Get;
    std::function<void(T)> Set;
    std::vector<KeyFrame<T>> KeyFrames;
    double BeginTime = 0; // ms after the storyboard's begin

    double EndTime() const { return BeginTime + (KeyFrames.empty() ? 0 : KeyFrames.back().KeyTime); }
};

using DoubleAnimation = KeyFrameAnimation<double>;
using ColorAnimation = KeyFrameAnimation<Color>;
using DoubleKeyFrame = KeyFrame<double>;
using ColorKeyFrame = KeyFrame<Color>;

enum class FillBehavior : std::uint8_t { HoldEnd, Stop };
enum class ClockState : std::uint8_t { Stopped, Active, Filling };

// A timeline of animations on the current Host's clock. Without animations it is a timer: Completed
// is raised once, Duration ms after Begin. Duration Auto = the end of the last key frame. Begin on a
// running storyboard restarts it; Stop puts the animated values back to where they were before Begin.
// With HoldEnd (default) the values stay at their end after completion; RepeatForever loops without
// completing. A begun storyboard stays alive until it completes or stops (when made with make_shared).
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    Storyboard() = default;
    explicit Storyboard(double durationMs) : duration_(durationMs) {}
    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;
    ~Storyboard();

    double Duration() const;
    void SetDuration(double ms) { duration_ = ms; }
    bool RepeatForever() const { return forever_; }
    void SetRepeatForever(bool v) { forever_ = v; }
    toolkit::FillBehavior FillBehavior() const { return fill_; }
    void SetFillBehavior(toolkit::FillBehavior f) { fill_ = f; }

    void Add(DoubleAnimation a) { doubles_.push_back({std::move(a), {}, {}}); }
    void Add(ColorAnimation a) { colors_.push_back({std::move(a), {}, {}}); }
    void ClearAnimations();
    // Whether it moves any value; one that does not is only a delay.
    bool Animates() const { return !doubles_.empty() || !colors_.empty(); }

    void Begin();
    void Stop();
    // For an owner that goes (Owned): stops without putting values back and drops every animation
    // and Completed handler, so nothing calls into the owner again.
    void Cancel();
    // Active: begun and not yet completed or stopped.
    bool IsRunning() const { return state_ == ClockState::Active; }
    ClockState CurrentState() const { return state_; }
    // ms since Begin (within the current repetition).
    double CurrentTime() const;
    // When the current run ends on the host's clock (ms).
    double EndTime() const { return begin_ + Duration(); }

    Event<> Completed;

    // Applies the values at the host's time; returns false when it has finished (completed).
    bool Advance(double now, TimerSchedule::Key);
    // The schedule is going with its host.
    void ForgetSchedule(TimerSchedule::Key) { schedule_ = nullptr; }

private:
    template <class T> struct Track {
        KeyFrameAnimation<T> Animation;
        T Base{};
        T Start{};
    };
    void ApplyAt(double t);
    void Revert();

    double duration_ = Auto;
    bool forever_ = false;
    toolkit::FillBehavior fill_ = FillBehavior::HoldEnd;
    std::vector<Track<double>> doubles_;
    std::vector<Track<Color>> colors_;
    ClockState state_ = ClockState::Stopped;
    double begin_ = 0;
    bool hasBase_ = false;
    TimerSchedule* schedule_ = nullptr;
};

// Linear interpolation helpers the animations use.
double Interpolate(double from, double to, double progress);
Color Interpolate(Color from, Color to, double progress);

} // namespace toolkit
