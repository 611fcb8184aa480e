/*
 * Runs a text label as a button by turning mouse events into three flags and a colour animation.
 * The handlers set in the constructor update isMouseOver_ and isButtonDown_ and start one of three
 * storyboards, which read and write labelColor_ through SetLabelColor, so a new animation sets out
 * from the colour shown at that moment. While enabled_ is false the handlers return at once.
 */
#include "TextButton.h"

namespace Morvanel::UI::Controls {

namespace {

constexpr double ColorAnimationMs = 100;

// A font role without a colour brush leaves the caller's own colour in force.
toolkit::Color RoleColor(Current::Font::FontType role, toolkit::Color fallback) {
    const auto& brush = Current::Font::Get(role).Color;
    return brush ? brush->SolidColor : fallback;
}

} // namespace

TextButton::TextButton()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), buttonText_(std::make_shared<toolkit::TextBlock>()) {
    layoutRoot_->SetName("LayoutRoot");
    buttonText_->SetName("ButtonText");
    buttonText_->SetCursor(toolkit::Cursor::Hand);
    buttonText_->SetTextAlignment(toolkit::TextAlignment::Center);
    buttonText_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    buttonText_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    layoutRoot_->Children().Add(buttonText_);
    SetContent(layoutRoot_);
    SetLabelColor(labelColor_);
    // The hover and press colours are fixed, so these two storyboards are built once; normal_ is
    // rebuilt by SetNormalColor whenever its target changes.
    mouseOver_ = ColorStoryboard(MouseOverColor);
    pressed_ = ColorStoryboard(PressedColor);
    SetNormalColor(RoleColor(Current::Font::FontType::Headline, normalColor_));
    SetFontType(fontType_);

    buttonText_->MouseEnter += [this](toolkit::MouseEventArgs&) {
        if (!enabled_) return;
        isMouseOver_ = true;
        Start(isButtonDown_ ? pressed_ : mouseOver_);
    };
    buttonText_->MouseLeave += [this](toolkit::MouseEventArgs&) {
        if (!enabled_) return;
        isMouseOver_ = false;
        Start(normal_);
    };
    buttonText_->MouseLeftButtonDown += [this](toolkit::MouseButtonEventArgs& args) {
        if (!enabled_) return;
        isButtonDown_ = true;
        Start(pressed_);
        // Leaving here skips both the capture and the Handled mark, which is what lets the press
        // travel on.
        if (passesPressThrough_) return;
        buttonText_->CaptureMouse();
        // A press on a text button never reaches the controls beneath (the flip page).
        args.Handled = true;
    };
    // A capture lost without a release (the page lost the pointer) lets the button go unclicked.
    buttonText_->LostMouseCapture += [this] {
        if (!enabled_ || !isButtonDown_) return;
        isButtonDown_ = false;
        Start(isMouseOver_ ? mouseOver_ : normal_);
    };
    buttonText_->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        if (!enabled_) return;
        buttonText_->ReleaseMouseCapture();
        isButtonDown_ = false;
        Start(normal_);
        // A release counts as a click only with the pointer still over the label and somebody
        // listening; otherwise the event stays unhandled for the controls beneath.
        if (!Click.Empty() && isMouseOver_) {
            Click.Raise(*this);
            args.Handled = true;
        }
    };
}

toolkit::Owned<toolkit::Storyboard> TextButton::ColorStoryboard(toolkit::Color to) {
    auto storyboard = toolkit::Owned<toolkit::Storyboard>::Make();
    toolkit::ColorAnimation animation;
    animation.Get = [this] { return labelColor_; };
    animation.Set = [this](toolkit::Color c) { SetLabelColor(c); };
    animation.KeyFrames.push_back({ColorAnimationMs, to});
    storyboard->Add(std::move(animation));
    return storyboard;
}

void TextButton::Start(const toolkit::Owned<toolkit::Storyboard>& storyboard) {
    // A storyboard already on its way is not begun again, so repeated events do not restart the
    // fade.
    if (!storyboard->IsRunning()) storyboard->Begin();
}

void TextButton::SetLabelColor(toolkit::Color color) {
    labelColor_ = color;
    buttonText_->SetForeground(toolkit::SolidBrush(color));
}

void TextButton::SetNormalColor(toolkit::Color color) {
    normalColor_ = color;
    // Null on the first call, from the constructor. Later the old animation is stopped before it
    // is replaced, or it would go on pulling the label to the former colour.
    if (normal_) normal_->Stop();
    normal_ = ColorStoryboard(color);
}

void TextButton::SetEnabled(bool enabled) {
    enabled_ = enabled;
    buttonText_->SetCursor(enabled ? toolkit::Cursor::Hand : toolkit::Cursor::None);
    SetLabelColor(enabled ? RoleColor(Current::Font::FontType::Headline, normalColor_) : DisabledColor);
}

void TextButton::SetText(std::string text) {
    buttonText_->SetText(std::move(text));
    SetWidth(buttonText_->TextWidth() + 10);
}

void TextButton::SetFontType(Current::Font::FontType fontType) {
    fontType_ = fontType;
    Current::Font::ApplyFont(fontType, *buttonText_);
    // Keeps the field in step with the font's colour, since the next animation starts from
    // labelColor_ and not from the text block.
    if (const auto& brush = Current::Font::Get(fontType).Color) labelColor_ = brush->SolidColor;
}

void TextButton::SetFontSize(double size) {
    buttonText_->SetFontSize(size);
}

void TextButton::SetForegroundColor(toolkit::Color color) {
    SetLabelColor(color);
    SetNormalColor(color);
}

} // namespace Morvanel::UI::Controls
