/*
 * Builds a small filled rectangle that behaves as a button. A left mouse release and a key press
 * both end in the same Click event, which hands the swatch itself to the handlers, so they can
 * read its colour and write a new one. The rectangle's fill is the only place the colour is kept;
 * gaining or losing focus changes just the outline.
 */
#include "Controls/UserSettings/ColorPickerButton.h"

namespace Morvanel::UI::Controls::UserSettings {

ColorPickerButton::ColorPickerButton() : btnColor_(std::make_shared<toolkit::Rectangle>()) {
    btnColor_->SetName("BtnColor");
    btnColor_->SetWidth(50);
    btnColor_->SetHeight(18);
    btnColor_->SetRadius(4, 4);
    btnColor_->SetStroke(toolkit::SolidBrush(toolkit::Colors::Black));
    btnColor_->SetStrokeThickness(1);
    btnColor_->SetCursor(toolkit::Cursor::Hand);
    btnColor_->SetFill(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFFF0000)));
    btnColor_->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& e) {
        e.Handled = true;
        if (!Click.Empty()) Click.Raise(*this);
    };
    SetContent(btnColor_);

    SetIsTabStop(true);
    KeyDown += [this](toolkit::KeyEventArgs& e) {
        if (!e.PressesButton(this)) return;
        e.Handled = true;
        if (!Click.Empty()) Click.Raise(*this);
    };
    // The focus shows as a wider blue outline.
    GotFocus += [this] {
        btnColor_->SetStroke(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFF3C7FB1)));
        btnColor_->SetStrokeThickness(2);
    };
    LostFocus += [this] {
        btnColor_->SetStroke(toolkit::SolidBrush(toolkit::Colors::Black));
        btnColor_->SetStrokeThickness(1);
    };
}

void ColorPickerButton::SetSelectedBrush(toolkit::BrushPtr brush) {
    // No event is raised here, so a caller that needs a redraw must ask for it. A null brush later
    // reads as black.
    btnColor_->SetFill(std::move(brush));
}

toolkit::Color ColorPickerButton::SelectedColor() const {
    const toolkit::BrushPtr& brush = SelectedBrush();
    return brush ? brush->SolidColor : toolkit::Colors::Black;
}

} // namespace Morvanel::UI::Controls::UserSettings
