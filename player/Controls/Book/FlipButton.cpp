#include "FlipButton.h"

namespace Morvanel::UI::Controls {

FlipButton::FlipButton() : _flipBtn(std::make_shared<TextButton>()) {
    _flipBtn->SetName("FlipBtn");
    _flipBtn->SetFontType(Current::Font::FontType::MainItalic);
    _flipBtn->SetFontSize(12);
    _flipBtn->SetForegroundColor(toolkit::Color::FromUInt(0xFFC0A177));
    _flipBtn->SetPassesPressThrough(true);
    SetContent(_flipBtn);
    SetIsEvenPage(false);
}

void FlipButton::SetIsEvenPage(bool isEvenPage) {
    _isEvenPage = isEvenPage;
    _flipBtn->SetText(isEvenPage ? ">" : "<");
}

void FlipButton::SetIsVisible(bool visible) {
    _isVisible = visible;
    Update();
}

void FlipButton::SetIsEnabled(bool enabled) {
    _isEnabled = enabled;
    Update();
}

void FlipButton::Update() {
    const bool shown = _isEnabled && _isVisible;
    _flipBtn->SetVisibility(shown ? toolkit::Visibility::Visible : toolkit::Visibility::Collapsed);
}

} // namespace Morvanel::UI::Controls
