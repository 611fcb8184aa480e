#pragma once

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/Rectangle.h"

#include <memory>

namespace Morvanel::UI::Controls::UserSettings {

// A colour swatch of the settings form: it shows one colour and raises Click when the left mouse
// button is released over it, or when Enter or Space goes down while it has the focus (it is a tab
// stop, as buttons are); the form then opens the colour picker on it.
class ColorPickerButton : public toolkit::UserControl {
public:
    ColorPickerButton();

    // The swatch's colour, a plain one-colour brush (red until the form sets one).
    const toolkit::BrushPtr& SelectedBrush() const { return btnColor_->Fill(); }
    void SetSelectedBrush(toolkit::BrushPtr brush);
    // The colour of the brush (opaque black when it has none).
    toolkit::Color SelectedColor() const;

    toolkit::Rectangle& Swatch() { return *btnColor_; }

    toolkit::Event<ColorPickerButton&> Click;

private:
    std::shared_ptr<toolkit::Rectangle> btnColor_;
};

} // namespace Morvanel::UI::Controls::UserSettings
