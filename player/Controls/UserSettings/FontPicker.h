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

    const std::string& FontTitle() const { return _fontTitle; }
    void SetFontTitle(std::string title);

    // Shows the preference in the row. A family or size that the lists do not offer keeps the
    // list's selection, or takes the first entry while the list has none.
    void SetFontDef(const FontDef& font);
    // A new preference from the row's choices.
    FontDef GetFontDef() const;

    // Fills the three lists, once (on the first load into the view tree, or the first SetFontDef).
    void Populate();

    toolkit::ComboBox& FontFamilyList() { return *_cbFontFamily; }
    toolkit::ComboBox& FontSizeList() { return *_cbFontSize; }
    toolkit::ComboBox& FontStyleList() { return *_cbFontStyle; }
    ColorPickerButton& ColorButton() { return *_btnColor; }

private:
    void OnSelectionChanged();

    std::string _fontTitle;
    bool _isPopulated = false;
    bool _isFontDefSet = false;
    std::shared_ptr<toolkit::TextBlock> _tbFontTitle;
    std::shared_ptr<toolkit::ComboBox> _cbFontFamily, _cbFontSize, _cbFontStyle;
    std::shared_ptr<ColorPickerButton> _btnColor;
};

} // namespace Morvanel::UI::Controls::UserSettings
