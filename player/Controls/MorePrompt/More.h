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
    bool IsArmed() const { return _isShown; }

    toolkit::Event<More&> Press;

    const std::shared_ptr<toolkit::TextBlock>& TBMore() const { return _tbMore; }

    // Adapts an event of the keyboard hub whose handlers take any arguments.
    template <class... Args> static KeyPressSubscriber SubscriberOf(toolkit::Event<Args...>& keyPress) {
        return [&keyPress](std::function<void()> onKeyPress) {
            return keyPress.Connect([onKeyPress](Args...) { onKeyPress(); });
        };
    }

private:
    void Arm();
    void OnKeyPress();

    KeyPressSubscriber _keyPress;
    toolkit::Subscription _keyPressSubscription;
    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<toolkit::TextBlock> _tbMore;
    toolkit::Owned<toolkit::Storyboard> _delaysb;
    bool _isShown = false;
};

} // namespace Morvanel::UI::Controls
