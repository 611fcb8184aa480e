#pragma once

#include "toolkit/core/Button.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/TextBlock.h"

#include <memory>
#include <string>

namespace Morvanel::UI::Controls {

// The two-button question panel over the book. Its owner sets the texts; an empty cancel caption
// hides the cancel button. It hides itself before it raises ConfirmAnswer.
class Confirm : public toolkit::UserControl {
public:
    struct ConfirmAnswerEventArgs {
        bool IsAnswerOK = false;
    };
    using ConfirmEventArgs = ConfirmAnswerEventArgs;

    Confirm();

    const std::string& Title() const { return _titleText; }
    const std::string& Message() const { return _messageText; }
    const std::string& OKText() const { return _okText; }
    const std::string& CancelText() const { return _cancelText; }
    void SetTitle(std::string title);
    void SetMessage(std::string message);
    void SetOKText(std::string text);
    void SetCancelText(std::string text);

    void Show();
    void Hide();
    bool IsShown() const { return IsVisible(); }

    toolkit::Button& OKButton() { return *_ok; }
    toolkit::Button& CancelButton() { return *_cancel; }

    toolkit::Event<Confirm&, const ConfirmAnswerEventArgs&> ConfirmAnswer;

private:
    void Answer(bool ok);

    std::string _titleText, _messageText, _okText, _cancelText;
    std::shared_ptr<toolkit::TextBlock> _title, _message;
    std::shared_ptr<toolkit::Button> _ok, _cancel;
};

} // namespace Morvanel::UI::Controls
