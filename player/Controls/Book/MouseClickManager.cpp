#include "MouseClickManager.h"

namespace Morvanel::UI::Controls {

MouseClickManager::MouseClickManager(toolkit::Element* control, int timeoutMs)
    : _control(control), _timeout(timeoutMs), _timer(toolkit::Owned<toolkit::DispatcherTimer>::Make()) {
    _timer->SetInterval(_timeout);
    _timer->Tick += [this] {
        _timer->Stop();
        if (!_clicked) return;
        _clicked = false;
        Click.Raise(_sender, _args);
    };
}

void MouseClickManager::HandleClick(toolkit::Element* sender, const toolkit::MouseButtonEventArgs& args) {
    if (_clicked) {
        _clicked = false;
        _timer->Stop();
        DoubleClick.Raise(sender, args);
        return;
    }
    _clicked = true;
    _sender = sender;
    _args = args;
    _timer->Start();
}

} // namespace Morvanel::UI::Controls
