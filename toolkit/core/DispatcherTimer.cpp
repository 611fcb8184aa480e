/*
 * Puts a timer on the current Host's schedule at Start and takes it off at Stop; schedule_ is null
 * once that host has gone, so later stops just clear running_.
 */
#include "DispatcherTimer.h"

#include "Host.h"

namespace toolkit {

DispatcherTimer::~DispatcherTimer() {
    if (running_ && schedule_) schedule_->Stop(*this);
}

void DispatcherTimer::SetInterval(double ms) {
    interval_ = ms;
    if (running_ && schedule_) schedule_->Start(*this);
}

void DispatcherTimer::Start() {
    schedule_ = &Host::Current().Schedule();
    running_ = true;
    schedule_->Start(*this);
}

void DispatcherTimer::Stop() {
    if (!running_) return;
    running_ = false;
    if (schedule_) schedule_->Stop(*this);
}

void DispatcherTimer::Cancel() {
    Stop();
    Tick.Clear();
}

} // namespace toolkit
