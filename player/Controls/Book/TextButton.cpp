#include "TextButton.h"

namespace Morvanel::UI::Controls {

namespace {

constexpr double ColorAnimationMs = 100;

toolkit::Color RoleColor(Current::Font::FontType role, toolkit::Color fallback) {
    const auto& brush = Current::Font::Get(role).Color;
    return brush ? brush->SolidColor : fallback;
}

} // namespace

TextButton::TextButton()
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _buttonText(std::make_shared<toolkit::TextBlock>()) {
    _layoutRoot->SetName("LayoutRoot");
    _buttonText->SetName("ButtonText");
    _buttonText->SetCursor(toolkit::Cursor::Hand);
    _buttonText->SetTextAlignment(toolkit::TextAlignment::Center);
    _buttonText->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    _buttonText->SetTextWrapping(toolkit::TextWrapping::Wrap);
    _layoutRoot->Children().Add(_buttonText);
    SetContent(_layoutRoot);
    SetLabelColor(_labelColor);
    _mouseOver = ColorStoryboard(MouseOverColor);
    _pressed = ColorStoryboard(PressedColor);
    SetNormalColor(RoleColor(Current::Font::FontType::Headline, _normalColor));
    SetFontType(_fontType);

    _buttonText->MouseEnter += [this](toolkit::MouseEventArgs&) {
        if (!_enabled) return;
        _isMouseOver = true;
        Start(_isButtonDown ? _pressed : _mouseOver);
    };
    _buttonText->MouseLeave += [this](toolkit::MouseEventArgs&) {
        if (!_enabled) return;
        _isMouseOver = false;
        Start(_normal);
    };
    _buttonText->MouseLeftButtonDown += [this](toolkit::MouseButtonEventArgs& args) {
        if (!_enabled) return;
        _isButtonDown = true;
        Start(_pressed);
        if (_passesPressThrough) return;
        _buttonText->CaptureMouse();
        // A press on a text button never reaches the controls beneath (the flip page).
        args.Handled = true;
    };
    _buttonText->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        if (!_enabled) return;
        _buttonText->ReleaseMouseCapture();
        _isButtonDown = false;
        Start(_normal);
        if (!Click.Empty() && _isMouseOver) {
            Click.Raise(*this);
            args.Handled = true;
        }
    };
}

toolkit::Owned<toolkit::Storyboard> TextButton::ColorStoryboard(toolkit::Color to) {
    auto storyboard = toolkit::Owned<toolkit::Storyboard>::Make();
    toolkit::ColorAnimation animation;
    animation.Get = [this] { return _labelColor; };
    animation.Set = [this](toolkit::Color c) { SetLabelColor(c); };
    animation.KeyFrames.push_back({ColorAnimationMs, to});
    storyboard->Add(std::move(animation));
    return storyboard;
}

void TextButton::Start(const toolkit::Owned<toolkit::Storyboard>& storyboard) {
    if (!storyboard->IsRunning()) storyboard->Begin();
}

void TextButton::SetLabelColor(toolkit::Color color) {
    _labelColor = color;
    _buttonText->SetForeground(toolkit::SolidBrush(color));
}

void TextButton::SetNormalColor(toolkit::Color color) {
    _normalColor = color;
    if (_normal) _normal->Stop();
    _normal = ColorStoryboard(color);
}

void TextButton::SetEnabled(bool enabled) {
    _enabled = enabled;
    _buttonText->SetCursor(enabled ? toolkit::Cursor::Hand : toolkit::Cursor::None);
    SetLabelColor(enabled ? RoleColor(Current::Font::FontType::Headline, _normalColor) : DisabledColor);
}

void TextButton::SetText(std::string text) {
    _buttonText->SetText(std::move(text));
    SetWidth(_buttonText->TextWidth() + 10);
}

void TextButton::SetFontType(Current::Font::FontType fontType) {
    _fontType = fontType;
    Current::Font::ApplyFont(fontType, *_buttonText);
    if (const auto& brush = Current::Font::Get(fontType).Color) _labelColor = brush->SolidColor;
}

void TextButton::SetFontSize(double size) {
    _buttonText->SetFontSize(size);
}

void TextButton::SetForegroundColor(toolkit::Color color) {
    SetLabelColor(color);
    SetNormalColor(color);
}

} // namespace Morvanel::UI::Controls
