#pragma once

#include "TextButton.h"

#include "toolkit/core/Border.h"
#include "toolkit/core/StackPanel.h"

#include <memory>
#include <string>

namespace Morvanel::UI::Controls {

// The two-button question panel over the book. Its owner sets the texts; an empty cancel caption
// hides the cancel button. It hides itself before it raises ConfirmAnswer.
class Confirm : public toolkit::UserControl {
public:
    struct ConfirmEventArgs {
        bool IsAnswerOK = false;
    };

    Confirm();

    void SetTitle(std::string title);
    void SetMessage(std::string message);
    void SetOKText(std::string text);
    void SetCancelText(std::string text);
    std::string Message() const { return _message->Text(); }

    void Show();
    void Hide();
    bool IsShown() const { return IsVisible(); }

    TextButton& OKButton() { return *_ok; }
    TextButton& CancelButton() { return *_cancel; }

    toolkit::Event<Confirm&, const ConfirmEventArgs&> ConfirmAnswer;

private:
    void Answer(bool ok);

    std::shared_ptr<toolkit::TextBlock> _title, _message;
    std::shared_ptr<TextButton> _ok, _cancel;
};

} // namespace Morvanel::UI::Controls
