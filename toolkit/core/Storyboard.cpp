/*
 * Plays key-frame tracks against a host's schedule. Begin reads the starting values, applies time
 * 0 and registers with the schedule; Advance then applies the values for a given time until the
 * duration is reached. Each track keeps Start, where this run began, and Base, which Revert puts
 * back.
 */
#include "Storyboard.h"

#include "Host.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

double Interpolate(double from, double to, double progress) {
    return from + (to - from) * progress;
}

Color Interpolate(Color from, Color to, double progress) {
    auto channel = [&](std::uint8_t a, std::uint8_t b) {
        // Rounded to the nearest step rather than cut off: 0 to 255 at progress 0.5 is 127.5 and
        // gives 128.
        return static_cast<std::uint8_t>(std::clamp(std::lround(a + (b - a) * progress), 0L, 255L));
    };
    return {channel(from.A, to.A), channel(from.R, to.R), channel(from.G, to.G), channel(from.B, to.B)};
}

namespace {

// Finds the first key frame later than t and works from the one before it, so KeyFrames must be in
// ascending KeyTime order. With BeginTime 50, start 0 and a linear frame of 10 at 100 ms, t = 100
// gives 5.
template <class T> T ValueAt(const KeyFrameAnimation<T>& a, T start, double t) {
    t -= a.BeginTime;
    if (t < 0) return start;
    T previous = start;
    double previousTime = 0;
    for (const KeyFrame<T>& k : a.KeyFrames) {
        if (t < k.KeyTime) {
            if (k.Kind == KeyFrameKind::Discrete) return previous;
            const double span = k.KeyTime - previousTime;
            return span > 0 ? Interpolate(previous, k.Value, (t - previousTime) / span) : k.Value;
        }
        previous = k.Value;
        previousTime = k.KeyTime;
    }
    return previous;
}

} // namespace

Storyboard::~Storyboard() {
    if (schedule_ && state_ == ClockState::Active) schedule_->Stop(*this);
}

double Storyboard::Duration() const {
    if (!IsAuto(duration_)) return duration_;
    double end = 0;
    for (const auto& t : doubles_)
        end = std::max(end, t.Animation.EndTime());
    for (const auto& t : colors_)
        end = std::max(end, t.Animation.EndTime());
    return end;
}

void Storyboard::ClearAnimations() {
    doubles_.clear();
    colors_.clear();
}

double Storyboard::CurrentTime() const {
    if (state_ == ClockState::Stopped || !schedule_) return 0;
    if (state_ == ClockState::Filling) return Duration();
    const double t = schedule_->Now() - begin_;
    const double d = Duration();
    return forever_ && d > 0 ? std::fmod(t, d) : std::min(t, d);
}

void Storyboard::Begin() {
    schedule_ = &Host::Current().Schedule();
    // A restart before Revert keeps the first Base while Start is read afresh. A value that began
    // at 0 and is restarted at 40 moves on from 40, yet Stop returns it to 0.
    const bool capture = !hasBase_;
    auto start = [&](auto& tracks) {
        for (auto& t : tracks) {
            if (!t.Animation.Get) continue;
            t.Start = t.Animation.Get();
            if (capture) t.Base = t.Start;
        }
    };
    start(doubles_);
    start(colors_);
    hasBase_ = true;
    begin_ = schedule_->Now();
    state_ = ClockState::Active;
    ApplyAt(0);
    schedule_->Start(*this);
}

void Storyboard::Stop() {
    if (state_ == ClockState::Stopped) return;
    if (schedule_) schedule_->Stop(*this);
    state_ = ClockState::Stopped;
    Revert();
}

void Storyboard::Cancel() {
    if (schedule_ && state_ == ClockState::Active) schedule_->Stop(*this);
    state_ = ClockState::Stopped;
    // Dropping the base without calling Revert leaves the values where they are.
    hasBase_ = false;
    Completed.Clear();
    ClearAnimations();
}

void Storyboard::Revert() {
    if (!hasBase_) return;
    hasBase_ = false;
    for (auto& t : doubles_)
        if (t.Animation.Set) t.Animation.Set(t.Base);
    for (auto& t : colors_)
        if (t.Animation.Set) t.Animation.Set(t.Base);
}

void Storyboard::ApplyAt(double t) {
    for (auto& tr : doubles_)
        if (tr.Animation.Set && !tr.Animation.KeyFrames.empty())
            tr.Animation.Set(ValueAt(tr.Animation, tr.Start, t));
    for (auto& tr : colors_)
        if (tr.Animation.Set && !tr.Animation.KeyFrames.empty())
            tr.Animation.Set(ValueAt(tr.Animation, tr.Start, t));
}

bool Storyboard::Advance(double now, TimerSchedule::Key) {
    if (state_ != ClockState::Active) return false;
    const double d = Duration();
    const double t = now - begin_;
    if (forever_) {
        ApplyAt(d > 0 ? std::fmod(t, d) : 0);
        return true;
    }
    if (t < d) {
        ApplyAt(t);
        return true;
    }
    // Applies exactly d, not the later clock time: with a duration of 100, a tick at 116 still
    // gives the values for 100.
    ApplyAt(d);
    if (fill_ == FillBehavior::Stop) {
        state_ = ClockState::Stopped;
        Revert();
    } else {
        // hasBase_ stays set while the end values are held, so a later Stop can still put the old
        // ones back.
        state_ = ClockState::Filling;
    }
    return false;
}

} // namespace toolkit
