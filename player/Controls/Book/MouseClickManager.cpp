/*
 * Holds back a first click until the timer ticks and then raises Click with the stored sender and
 * arguments; a second click before the tick stops the timer and raises DoubleClick at once.
 */
#include "MouseClickManager.h"

namespace Morvanel::UI::Controls {

MouseClickManager::MouseClickManager(toolkit::Element* control, int timeoutMs)
    : control_(control), timeout_(timeoutMs), timer_(toolkit::Owned<toolkit::DispatcherTimer>::Make()) {
    timer_->SetInterval(timeout_);
    timer_->Tick += [this] {
        // The timer would go on ticking; one click needs one tick.
        timer_->Stop();
        if (!clicked_) return;
        clicked_ = false;
        Click.Raise(sender_, args_);
    };
}

void MouseClickManager::HandleClick(toolkit::Element* sender, const toolkit::MouseButtonEventArgs& args) {
    if (clicked_) {
        clicked_ = false;
        timer_->Stop();
        DoubleClick.Raise(sender, args);
        return;
    }
    clicked_ = true;
    sender_ = sender;
    args_ = args;
    timer_->Start();
}

} // namespace Morvanel::UI::Controls
