#pragma once

#include "TextButton.h"

namespace Morvanel::UI::Controls {

// The marker in a book page's lower corner: ">" on a right-hand page, "<" on a left-hand one.
// It sits inside the flip page's corner square, so it lets the press through: a click on it is the
// flip page's click in its corner square, which turns the page (and obeys the forward limit).
class FlipButton : public toolkit::UserControl {
public:
    FlipButton();

    bool IsEvenPage() const { return _isEvenPage; }
    void SetIsEvenPage(bool isEvenPage);
    void SetIsVisible(bool visible);
    void SetIsEnabled(bool enabled);
    bool IsEnabled() const { return _isEnabled; }

    TextButton& FlipBtn() { return *_flipBtn; }

private:
    void Update();

    std::shared_ptr<TextButton> _flipBtn;
    bool _isEvenPage = false;
    bool _isVisible = true;
    bool _isEnabled = true;
};

} // namespace Morvanel::UI::Controls
