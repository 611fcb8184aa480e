#pragma once

#include "TextButton.h"

namespace Morvanel::UI::Controls {

// The marker in a book page's lower corner: ">" on a right-hand page, "<" on a left-hand one.
// It sits inside the flip page's corner square, so it lets the press through: a click on it is the
// flip page's click in its corner square, which turns the page (and obeys the forward limit).
class FlipButton : public toolkit::UserControl {
public:
    FlipButton();

    bool IsEvenPage() const { return isEvenPage_; }
    void SetIsEvenPage(bool isEvenPage);
    void SetIsVisible(bool visible);
    void SetIsEnabled(bool enabled);
    bool IsEnabled() const { return isEnabled_; }

    TextButton& FlipBtn() { return *flipBtn_; }

private:
    void Update();

    std::shared_ptr<TextButton> flipBtn_;
    bool isEvenPage_ = false;
    bool isVisible_ = true;
    bool isEnabled_ = true;
};

} // namespace Morvanel::UI::Controls
