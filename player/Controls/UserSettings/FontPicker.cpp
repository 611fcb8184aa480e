/*
 * Joins three drop-down lists and a colour swatch into one row and translates between them and a
 * font preference. SetFontDef fills the lists if needed and selects the matching entries;
 * GetFontDef goes the other way and builds a fresh preference from whatever is selected. List
 * changes are passed to the settings form's static preview event, but only after a first
 * preference has been set. The swatch opens the form's shared colour panel, which reports its own
 * changes.
 */
#include "Controls/UserSettings/FontPicker.h"

#include "Controls/UserSettings/ColorPicker.h"
#include "Controls/UserSettings/UserSettingsForm.h"
#include "Helpers/Color.h"
#include "Helpers/NumberText.h"

namespace Morvanel::UI::Controls::UserSettings {

namespace {

using Preferences = ::Morvanel::UI::UserSettings;

std::shared_ptr<toolkit::TextBlock> Label(const char* text) {
    auto label = std::make_shared<toolkit::TextBlock>();
    label->SetText(text);
    return label;
}

// One labelled column of the row.
std::shared_ptr<toolkit::StackPanel> Column(toolkit::ElementPtr label, toolkit::ElementPtr control,
                                            double rightGap) {
    auto column = std::make_shared<toolkit::StackPanel>();
    column->SetOrientation(toolkit::Orientation::Vertical);
    column->SetMargin({0, 0, rightGap, 0});
    column->Children().Add(std::move(label));
    column->Children().Add(std::move(control));
    return column;
}

std::shared_ptr<toolkit::ComboBox> List(const char* name, double width) {
    auto list = std::make_shared<toolkit::ComboBox>();
    list->SetName(name);
    // A width of 0 means that none is set, as for the style list.
    if (width > 0) list->SetWidth(width);
    return list;
}

// Selects the first item whose value is `value`; without one the selection stays, or becomes the
// first item when there is none.
void SelectByValue(toolkit::ComboBox& list, const std::string& value) {
    const auto& items = list.Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Value == value) return list.SetSelectedIndex(static_cast<int>(i));
    // The lists are exposed to a selection that matches nothing, such as a size they do not offer;
    // this keeps GetFontDef supplied with an entry to read.
    if (list.SelectedIndex() < 0) list.SetSelectedIndex(0);
}

// The style list's value for the two flags.
const char* StyleValue(bool bold, bool italic) {
    // The combined case must come first, or bold italic would be reported as plain bold.
    if (bold && italic) return "BI";
    if (bold) return "B";
    if (italic) return "I";
    return "Normal";
}

} // namespace

FontPicker::FontPicker()
    : tbFontTitle_(std::make_shared<toolkit::TextBlock>()), cbFontFamily_(List("CBFontFamily", 250)),
      cbFontSize_(List("CBFontSize", 50)), cbFontStyle_(List("CBFontStyle", 0)),
      btnColor_(std::make_shared<ColorPickerButton>()) {
    tbFontTitle_->SetName("TBFontTitle");
    auto styleLabel = Label("Style");
    styleLabel->SetWidth(125);

    auto row = std::make_shared<toolkit::StackPanel>();
    row->SetName("LayoutRoot");
    row->SetOrientation(toolkit::Orientation::Horizontal);
    row->Children().Add(Column(tbFontTitle_, cbFontFamily_, 10));
    row->Children().Add(Column(Label("Size"), cbFontSize_, 10));
    row->Children().Add(Column(styleLabel, cbFontStyle_, 10));
    row->Children().Add(Column(Label("Color"), btnColor_, 0));
    SetContent(row);

    // The panel is looked up at each click and not captured, because it belongs to the form and
    // the pointer is null while no form exists.
    btnColor_->Click += [](ColorPickerButton& swatch) {
        if (ColorPicker* picker = UserSettingsForm::ColorPicker()) picker->Show(swatch);
    };
    // Attached before the lists are filled; isFontDefSet_ keeps changes made during the first
    // filling from reaching the preview.
    for (toolkit::ComboBox* list : {cbFontFamily_.get(), cbFontSize_.get(), cbFontStyle_.get()})
        list->SelectionChanged += [this] { OnSelectionChanged(); };
    Loaded += [this] { Populate(); };
}

void FontPicker::SetFontTitle(std::string title) {
    fontTitle_ = std::move(title);
    tbFontTitle_->SetText(fontTitle_);
}

void FontPicker::Populate() {
    // Both Loaded and SetFontDef come here, in either order and possibly more than once; a second
    // pass would add every entry again.
    if (isPopulated_) return;
    // Must run before the fonts are read, since the entries' indices refer to this list.
    Preferences::InitAvailableFontDefs();
    // The family entries carry their index into the offered fonts.
    const auto& fonts = Preferences::AvailableFontDefs();
    for (std::size_t i = 0; i < fonts.size(); ++i)
        cbFontFamily_->AddItem(fonts[i].Title, std::to_string(i));
    for (int size = Preferences::SmallestFontSize; size <= Preferences::LargestFontSize; ++size)
        cbFontSize_->AddItem(std::to_string(size), std::to_string(size));
    cbFontStyle_->AddItem("Normal", "Normal");
    cbFontStyle_->AddItem("Bold", "B");
    cbFontStyle_->AddItem("Italic", "I");
    cbFontStyle_->AddItem("Bold and Italic", "BI");
    isPopulated_ = true;
}

void FontPicker::SetFontDef(const FontDef& font) {
    Populate();
    const auto& fonts = Preferences::AvailableFontDefs();
    std::string family;
    // The first offered font with the same family wins, as the loop stops once an index is found.
    // If none matches, the text stays empty and equals no index, so SelectByValue falls back.
    for (std::size_t i = 0; i < fonts.size() && family.empty(); ++i)
        if (fonts[i].FontFamily == font.FontFamily) family = std::to_string(i);
    SelectByValue(*cbFontFamily_, family);
    SelectByValue(*cbFontSize_, Helpers::NumberText::FormatDecimal(font.Size));
    SelectByValue(*cbFontStyle_, StyleValue(font.IsBold, font.IsItalic));
    btnColor_->SetSelectedBrush(Helpers::Color::SolidColorBrush(font.Color));
    // Set last, so the first call does not raise preview updates from a half-filled row. On later
    // calls a list change can still raise one while the other controls hold old values, which is
    // why the form redraws once more after loading its rows.
    isFontDefSet_ = true;
}

FontPicker::FontDef FontPicker::GetFontDef() const {
    FontDef font;
    const auto& fonts = Preferences::AvailableFontDefs();
    if (const auto* family = cbFontFamily_->SelectedItem()) {
        // Populate writes these values as decimal indices, so they parse; the range check then
        // keeps the index within the fonts offered now.
        const std::size_t index = std::stoul(family->Value);
        if (index < fonts.size()) {
            font.Source = fonts[index].Source;
            font.FontFamily = fonts[index].FontFamily;
        }
    }
    // A size text that does not parse gives 0.
    if (const auto* size = cbFontSize_->SelectedItem())
        font.Size = Helpers::NumberText::ParseDecimal(size->Value).value_or(0);
    if (const auto* style = cbFontStyle_->SelectedItem()) {
        // "BI" sets both flags and "Normal" sets neither.
        font.IsBold = style->Value.find('B') != std::string::npos;
        font.IsItalic = style->Value.find('I') != std::string::npos;
    }
    // The colour is stored as text, the same form in which SetFontDef receives it.
    font.Color = Helpers::Color::ToText(btnColor_->SelectedColor());
    return font;
}

void FontPicker::OnSelectionChanged() {
    if (isFontDefSet_) UserSettingsForm::OnUpdatePreview(*this);
}

} // namespace Morvanel::UI::Controls::UserSettings
