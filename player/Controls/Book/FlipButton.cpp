/*
 * Shows a small page-turn marker whose glyph follows the side of the page it is on. Two
 * independent switches decide whether it is seen, and Update combines them.
 */
#include "FlipButton.h"

namespace Morvanel::UI::Controls {

FlipButton::FlipButton() : flipBtn_(std::make_shared<TextButton>()) {
    flipBtn_->SetName("FlipBtn");
    flipBtn_->SetFontType(Current::Font::FontType::MainItalic);
    flipBtn_->SetFontSize(12);
    flipBtn_->SetForegroundColor(toolkit::Color::FromUInt(0xFFC0A177));
    flipBtn_->SetPassesPressThrough(true);
    SetContent(flipBtn_);
    SetIsEvenPage(false);
}

void FlipButton::SetIsEvenPage(bool isEvenPage) {
    isEvenPage_ = isEvenPage;
    flipBtn_->SetText(isEvenPage ? ">" : "<");
}

void FlipButton::SetIsVisible(bool visible) {
    isVisible_ = visible;
    Update();
}

void FlipButton::SetIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    Update();
}

void FlipButton::Update() {
    // Both flags must hold: SetIsVisible(true) on a disabled marker leaves it collapsed until
    // SetIsEnabled(true).
    const bool shown = isEnabled_ && isVisible_;
    flipBtn_->SetVisibility(shown ? toolkit::Visibility::Visible : toolkit::Visibility::Collapsed);
}

} // namespace Morvanel::UI::Controls
