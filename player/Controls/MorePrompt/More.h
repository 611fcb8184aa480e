#pragma once

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Owned.h"
#include "toolkit/core/Storyboard.h"
#include "toolkit/core/TextBlock.h"

#include <functional>
#include <memory>

namespace Morvanel::UI::Controls {

// The "<More>" prompt of a book page. Shown, it arms itself after one second; from then on the next
// key the reader releases raises Press. Mouse clicks never continue it.
class More : public toolkit::UserControl {
public:
    // How the prompt listens to the keyboard hub's key-press event (raised for every key released
    // over the root view): subscribes the handler for as long as the returned subscription lives.
    using KeyPressSubscriber = std::function<toolkit::Subscription(std::function<void()> onKeyPress)>;

    static constexpr double ArmingDelayMs = 1000;

    explicit More(KeyPressSubscriber keyPress);

    // (Re)starts the arming delay.
    void Show();
    // Stops listening to the keyboard, disarms and collapses.
    void Hide();
    bool IsArmed() const { return isShown_; }

    toolkit::Event<More&> Press;

    const std::shared_ptr<toolkit::TextBlock>& TBMore() const { return tbMore_; }

    // Adapts an event of the keyboard hub whose handlers take any arguments.
    template <class... Args> static KeyPressSubscriber SubscriberOf(toolkit::Event<Args...>& keyPress) {
        return [&keyPress](std::function<void()> onKeyPress) {
            return keyPress.Connect([onKeyPress](Args...) { onKeyPress(); });
        };
    }

private:
    void Arm();
    void OnKeyPress();

    KeyPressSubscriber keyPress_;
    toolkit::Subscription keyPressSubscription_;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::TextBlock> tbMore_;
    toolkit::Owned<toolkit::Storyboard> delaysb_;
    bool isShown_ = false;
};

} // namespace Morvanel::UI::Controls
