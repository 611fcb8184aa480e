/*
 * Moves a value along the host's clock: Begin notes the start time, and each timer tick derives
 * the progress from the time elapsed since then.
 */
#include "TimerAnimation.h"

#include "Host.h"

#include <algorithm>

namespace toolkit {

TimerAnimation::TimerAnimation() : timer_(Owned<DispatcherTimer>::Make()) {
    timer_->SetInterval(10);
    timer_->Tick += [this] { OnTick(); };
}

double TimerAnimation::Interval() const {
    return timer_->Interval();
}

void TimerAnimation::SetInterval(double ms) {
    timer_->SetInterval(ms);
}

bool TimerAnimation::IsRunning() const {
    return timer_->IsEnabled();
}

void TimerAnimation::Begin() {
    start_ = Host::Current().Now();
    percent_ = 0;
    value_ = Compute ? Compute(From, To, 0) : From;
    timer_->Start();
}

void TimerAnimation::Stop() {
    timer_->Stop();
}

void TimerAnimation::OnTick() {
    const double elapsed = Host::Current().Now() - start_;
    // 250 ms of 1000 give 0.25; a duration of zero or less completes on the first tick.
    percent_ = Duration > 0 ? std::min(1.0, elapsed / Duration) : 1.0;
    value_ = Compute ? Compute(From, To, percent_) : From + (To - From) * percent_;
    CurrentTimeInvalidated.Raise();
    if (percent_ >= 1.0) {
        // Stopped before Completed is raised, so a handler may call Begin again and keep the new
        // run.
        timer_->Stop();
        Completed.Raise();
    }
}

} // namespace toolkit
