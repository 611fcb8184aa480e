#pragma once

#include "Controls/UserSettings/ColorPickerButton.h"
#include "Current/UserSettings.h"

#include "toolkit/core/ComboBox.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"

#include <memory>
#include <string>

namespace Morvanel::UI::Controls::UserSettings {

// One row of the settings form, for one text role: font family, size, style and colour.
class FontPicker : public toolkit::UserControl {
public:
    using FontDef = ::Morvanel::UI::UserSettings::FontDef;

    FontPicker();

    const std::string& FontTitle() const { return fontTitle_; }
    void SetFontTitle(std::string title);

    // Shows the preference in the row. A family or size that the lists do not offer keeps the
    // list's selection, or takes the first entry while the list has none.
    void SetFontDef(const FontDef& font);
    // A new preference from the row's choices.
    FontDef GetFontDef() const;

    // Fills the three lists, once (on the first load into the view tree, or the first SetFontDef).
    void Populate();

    toolkit::ComboBox& FontFamilyList() { return *cbFontFamily_; }
    toolkit::ComboBox& FontSizeList() { return *cbFontSize_; }
    toolkit::ComboBox& FontStyleList() { return *cbFontStyle_; }
    ColorPickerButton& ColorButton() { return *btnColor_; }

private:
    void OnSelectionChanged();

    std::string fontTitle_;
    bool isPopulated_ = false;
    bool isFontDefSet_ = false;
    std::shared_ptr<toolkit::TextBlock> tbFontTitle_;
    std::shared_ptr<toolkit::ComboBox> cbFontFamily_, cbFontSize_, cbFontStyle_;
    std::shared_ptr<ColorPickerButton> btnColor_;
};

} // namespace Morvanel::UI::Controls::UserSettings
