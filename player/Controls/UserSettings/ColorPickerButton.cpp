#include "Controls/UserSettings/ColorPickerButton.h"

namespace Morvanel::UI::Controls::UserSettings {

ColorPickerButton::ColorPickerButton() : _btnColor(std::make_shared<toolkit::Rectangle>()) {
    _btnColor->SetName("BtnColor");
    _btnColor->SetWidth(50);
    _btnColor->SetHeight(18);
    _btnColor->SetRadius(4, 4);
    _btnColor->SetStroke(toolkit::SolidBrush(toolkit::Colors::Black));
    _btnColor->SetStrokeThickness(1);
    _btnColor->SetCursor(toolkit::Cursor::Hand);
    _btnColor->SetFill(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFFF0000)));
    _btnColor->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& e) {
        e.Handled = true;
        if (!Click.Empty()) Click.Raise(*this);
    };
    SetContent(_btnColor);
}

void ColorPickerButton::SetSelectedBrush(toolkit::BrushPtr brush) {
    _btnColor->SetFill(std::move(brush));
}

toolkit::Color ColorPickerButton::SelectedColor() const {
    const toolkit::BrushPtr& brush = SelectedBrush();
    return brush ? brush->SolidColor : toolkit::Colors::Black;
}

} // namespace Morvanel::UI::Controls::UserSettings
