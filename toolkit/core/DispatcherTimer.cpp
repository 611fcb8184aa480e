#include "DispatcherTimer.h"

#include "Host.h"

namespace toolkit {

DispatcherTimer::~DispatcherTimer() {
    if (running_ && host_) host_->StopTimer(*this);
}

void DispatcherTimer::SetInterval(double ms) {
    interval_ = ms;
    if (running_ && host_) host_->StartTimer(*this);
}

void DispatcherTimer::Start() {
    host_ = &Host::Current();
    running_ = true;
    host_->StartTimer(*this);
}

void DispatcherTimer::Stop() {
    if (!running_) return;
    running_ = false;
    if (host_) host_->StopTimer(*this);
}

void DispatcherTimer::Cancel() {
    Stop();
    Tick.Clear();
}

} // namespace toolkit
