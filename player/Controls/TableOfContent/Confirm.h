#pragma once

#include "toolkit/core/Button.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/TextBlock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Morvanel::UI::Controls {

// The two-button question panel over the book. Its owner sets the texts; an empty cancel caption
// hides the cancel button. It hides itself before it raises ConfirmAnswer. By keys: Tab goes to Cancel
// and OK, Enter and Space press the one it is on, Escape presses Cancel (unless the owner says
// otherwise); nothing answers a key typed before the reader moves to a button.
class Confirm : public toolkit::UserControl {
public:
    struct ConfirmAnswerEventArgs {
        bool IsAnswerOK = false;
    };
    using ConfirmEventArgs = ConfirmAnswerEventArgs;

    // Whether Escape answers Cancel: not where Cancel is no way back (a "No" that goes ahead).
    enum class EscapeKey : std::uint8_t { AnswersCancel, AnswersNothing };

    Confirm();

    const std::string& Title() const { return titleText_; }
    const std::string& Message() const { return messageText_; }
    const std::string& OKText() const { return okText_; }
    const std::string& CancelText() const { return cancelText_; }
    void SetTitle(std::string title);
    void SetMessage(std::string message);
    void SetOKText(std::string text);
    void SetCancelText(std::string text);
    void SetEscapeKey(EscapeKey escape);

    void Show();
    void Hide();
    bool IsShown() const { return IsVisible(); }

    toolkit::Button& OKButton() { return *ok_; }
    toolkit::Button& CancelButton() { return *cancel_; }

    toolkit::Event<Confirm&, const ConfirmAnswerEventArgs&> ConfirmAnswer;

private:
    void Answer(bool ok);

    std::string titleText_, messageText_, okText_, cancelText_;
    std::shared_ptr<toolkit::TextBlock> title_, message_;
    std::shared_ptr<toolkit::Button> ok_, cancel_;
};

} // namespace Morvanel::UI::Controls
