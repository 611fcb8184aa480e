#include "Button.h"

#include "TextBlock.h"

namespace toolkit {

Button::Button() {
    SetIsTabStop(true);
    SetTakesMouse(true);
    MouseLeftButtonDown += [this](MouseButtonEventArgs& e) {
        if (!IsEnabled()) return;
        e.Handled = true;
        CaptureMouse();
        SetPressed(true);
    };
    MouseLeftButtonUp += [this](MouseButtonEventArgs& e) {
        if (!IsPressed()) return;
        e.Handled = true;
        SetPressed(false);
        const bool over = IsMouseOver();
        ReleaseMouseCapture();
        if (over && IsEnabled()) OnClick();
    };
    LostMouseCapture += [this] { SetPressed(false); };
}

void Button::SetContent(ElementPtr e) {
    if (!caption_ || e.get() != caption_) caption_ = nullptr;
    ContentControl::SetContent(std::move(e));
}

void Button::SetCaption(std::string text) {
    if (caption_) {
        caption_->SetText(std::move(text));
        return;
    }
    auto block = std::make_shared<TextBlock>(std::move(text));
    block->SetFont(Font());
    block->SetForeground(Foreground());
    block->SetHorizontalAlignment(HorizontalAlignment::Center);
    block->SetVerticalAlignment(VerticalAlignment::Center);
    TextBlock* raw = block.get();
    ContentControl::SetContent(std::move(block));
    caption_ = raw;
}

void Button::SetForeground(BrushPtr b) {
    Control::SetForeground(b);
    if (caption_) caption_->SetForeground(std::move(b));
}

void Button::SetFont(const toolkit::Font& f) {
    Control::SetFont(f);
    if (caption_) caption_->SetFont(f);
}

void Button::OnClick() {
    Click.Raise();
}

} // namespace toolkit
