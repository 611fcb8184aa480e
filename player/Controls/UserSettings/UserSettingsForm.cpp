/*
 * Runs the settings dialog from loading to saving. Show puts the stored preferences into the rows,
 * remembers what the rows then read back, and lays carried choices over them; ReaderChoices later
 * compares the rows with that memory to find what changed. A list change travels from a row
 * through the static UpdatePreview event to RefreshPreview, which rebuilds the whole sample page.
 * Saving collects the choices, hides the form and either hands them to Restart or stores them and
 * resets the host page. One table ties each row to its preference, default and preview line, and
 * its index is shared by all per-row arrays.
 */
#include "Controls/UserSettings/UserSettingsForm.h"
#include "Controls/UserSettings/ColorPicker.h"
#include "Controls/UserSettings/ColorPickerButton.h"
#include "Controls/UserSettings/FontPicker.h"
#include "Controls/UserSettings/FontsPreview.h"

#include "Controls/Dialog/DialogChrome.h"
#include "Current/Game.h"
#include "Current/StoryHandle.h"
#include "Helpers/Color.h"
#include "Helpers/HostPage.h"

#include "toolkit/core/Button.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace Morvanel::UI::Controls::UserSettings {

namespace {

using Preferences = ::Morvanel::UI::UserSettings;
using FontDef = Preferences::FontDef;

// One row of the form: its label, the preference it edits and the preview line it drives.
struct RowSpec {
    const char* Title;
    const char* Name;
    // The name under which Preferences is asked whether the stored value is damaged.
    const char* Key;
    // Points at the row's member in any Choices object: Show reads through it and ReaderChoices
    // writes through it. An empty optional means the reader made no choice.
    std::optional<FontDef> Preferences::Choices::*Choice;
    FontDef (*Stored)();
    // A member of the running story, unlike Stored, which is static; it is needed only for
    // clearing.
    FontDef (StoryHandle::*Default)();
    toolkit::TextBlock& (FontsPreview::*Line)();
};

// The position here is the index into rows_, shown_ and chosen_ and the order on screen, so a new
// role needs an entry here and a matching RowCount.
const std::array<RowSpec, UserSettingsForm::RowCount> kRows{{
    {"Headline", "FPHeadline", "FontHeadline", &Preferences::Choices::Headline, &Preferences::FontHeadline,
     &StoryHandle::UserSettingsDefaultFontHeadline, &FontsPreview::TbHeadline},
    {"Text", "FPText", "FontText", &Preferences::Choices::Text, &Preferences::FontText,
     &StoryHandle::UserSettingsDefaultFontText, &FontsPreview::TbText},
    {"Input", "FPInput", "FontInput", &Preferences::Choices::Input, &Preferences::FontInput,
     &StoryHandle::UserSettingsDefaultFontInput, &FontsPreview::TbInput},
    {"Header", "FPHeader", "FontHeader", &Preferences::Choices::Header, &Preferences::FontHeader,
     &StoryHandle::UserSettingsDefaultFontHeader, &FontsPreview::TbHeader},
    {"Footer", "FPFooter", "FontFooter", &Preferences::Choices::Footer, &Preferences::FontFooter,
     &StoryHandle::UserSettingsDefaultFontFooter, &FontsPreview::TbFooter},
    {"Conversation", "FPConversation", "FontConversation", &Preferences::Choices::Conversation,
     &Preferences::FontConversation, &StoryHandle::UserSettingsDefaultFontConversation,
     &FontsPreview::TbConversation},
}};

} // namespace

UserSettingsForm::UserSettingsForm()
    : dialogTitle_(std::make_shared<toolkit::TextBlock>()),
      cpbBgColor_(std::make_shared<ColorPickerButton>()), fpPreview_(std::make_shared<FontsPreview>()),
      colorPickerPopup_(std::make_shared<Controls::UserSettings::ColorPicker>()),
      btnClose_(DialogChrome::DialogButton("BtnClose", "Cancel", 100, 25)),
      btnReset_(DialogChrome::DialogButton("BtnReset", "Clear Settings", 200, 25)),
      btnOk_(DialogChrome::DialogButton("BtnOK", "Save Settings and Restart", 200, 25)) {
    // The rows must exist before BuildContent, which adds them to the layout.
    for (std::size_t i = 0; i < RowCount; ++i) {
        rows_[i] = std::make_shared<FontPicker>();
        rows_[i]->SetName(kRows[i].Name);
        rows_[i]->SetFontTitle(kRows[i].Title);
    }

    auto panel = DialogChrome::Panel(
        640, 520,
        {toolkit::GridLength::Pixels(40), toolkit::GridLength::Stars(), toolkit::GridLength::Pixels(40)});
    panel->Children().Add(DialogChrome::TitleBar(dialogTitle_, "Settings"));
    panel->Children().Add(BuildContent());
    panel->Children().Add(BuildButtons());
    panel->Children().Add(DialogChrome::OuterFrame(3));
    auto veil = DialogChrome::VeilGrid();
    veil->Children().Add(panel);
    SetContent(veil);

    // Rows reach the panel through this static pointer, as they do not know their form. It does
    // not own the panel; the destructor clears it.
    s_colorPicker = colorPickerPopup_.get();
    cpbBgColor_->Click += [](ColorPickerButton& swatch) {
        if (s_colorPicker) s_colorPicker->Show(swatch);
    };
    // Assignment groups from the right, so the handler is added first and the token it yields is
    // stored. The destructor needs that token.
    updatePreviewToken_ = UpdatePreview += [this](toolkit::Element&) { RefreshPreview(); };
    // Escape cancels; no key saves, which restarts the page.
    SetModal(toolkit::ModalLayer{{}, btnClose_, {}});
    btnClose_->Click += [this] { Hide(); };
    btnReset_->Click += [this] { ClearSettings(); };
    btnOk_->Click += [this] { SaveAndRestart(); };
    // The form is built hidden and appears only through Show, which fills it first.
    SetVisibility(toolkit::Visibility::Collapsed);
}

UserSettingsForm::~UserSettingsForm() {
    // The event is static and outlives the form; a handler left behind would call into a destroyed
    // object.
    UpdatePreview -= updatePreviewToken_;
    // Cleared only if it still points to this form's panel, so that a form created later keeps its
    // own.
    if (s_colorPicker == colorPickerPopup_.get()) s_colorPicker = nullptr;
}

toolkit::ElementPtr UserSettingsForm::BuildContent() {
    auto stack = std::make_shared<toolkit::StackPanel>();
    stack->SetOrientation(toolkit::Orientation::Vertical);
    stack->SetMargin({10, 10, 10, 10});
    for (const auto& row : rows_)
        stack->Children().Add(row);

    auto pageColor = std::make_shared<toolkit::StackPanel>();
    pageColor->SetOrientation(toolkit::Orientation::Vertical);
    pageColor->SetMargin({0, 20, 20, 20});
    auto label = std::make_shared<toolkit::TextBlock>();
    label->SetText("Background Color");
    pageColor->Children().Add(label);
    cpbBgColor_->SetName("CpbBgColor");
    cpbBgColor_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    // Fully transparent white, which tints nothing, until Show sets the stored page colour.
    cpbBgColor_->SetSelectedBrush(toolkit::SolidBrush(toolkit::Color::FromUInt(0x00FFFFFF)));
    pageColor->Children().Add(cpbBgColor_);

    auto previewAndColor = std::make_shared<toolkit::StackPanel>();
    previewAndColor->SetOrientation(toolkit::Orientation::Horizontal);
    fpPreview_->SetName("FPPreview");
    fpPreview_->SetMargin({0, 20, 0, 20});
    previewAndColor->Children().Add(fpPreview_);
    previewAndColor->Children().Add(pageColor);
    stack->Children().Add(previewAndColor);

    auto grid = std::make_shared<toolkit::Grid>();
    grid->Children().Add(stack);
    colorPickerPopup_->SetName("ColorPickerPopup");
    colorPickerPopup_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    colorPickerPopup_->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    // Added after the stack in the same cell, so the open panel lies over the rows and the
    // preview.
    grid->Children().Add(colorPickerPopup_);

    auto content = DialogChrome::FrameBorder();
    content->SetName("ListFilesContent");
    content->SetChild(grid);
    // The middle row, which takes the height left between the 40 high title bar and button bar.
    toolkit::Grid::SetRow(*content, 1);
    return content;
}

toolkit::ElementPtr UserSettingsForm::BuildButtons() {
    auto buttons = std::make_shared<toolkit::Grid>();
    buttons->SetName("ButtonGrid");
    toolkit::Grid::SetRow(*buttons, 2);
    const auto place = [&buttons](const std::shared_ptr<toolkit::Button>& button,
                                  toolkit::HorizontalAlignment side, toolkit::Thickness margin) {
        button->SetHorizontalAlignment(side);
        button->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
        button->SetMargin(margin);
        buttons->Children().Add(button);
    };
    place(btnClose_, toolkit::HorizontalAlignment::Left, {8, 0, 0, 0});
    // Both this button and the save button hang on the right edge. 218 is the save button's margin
    // of 8, its width of 200 and a gap of 10.
    place(btnReset_, toolkit::HorizontalAlignment::Right, {0, 0, 218, 0});
    place(btnOk_, toolkit::HorizontalAlignment::Right, {0, 0, 8, 0});
    return buttons;
}

void UserSettingsForm::OnUpdatePreview(toolkit::Element& sender) {
    // Static, so that a row or the colour panel can report a change without holding a pointer to
    // the form; the form's own handler ignores which element sent it.
    if (!UpdatePreview.Empty()) UpdatePreview.Raise(sender);
}

void UserSettingsForm::RefreshPreview() {
    // The tint shares the swatch's brush setting, and every line is redone on each call, so the
    // sender of the change does not matter.
    fpPreview_->PageColorizer().SetBackground(cpbBgColor_->SelectedBrush());
    for (std::size_t i = 0; i < RowCount; ++i) {
        toolkit::TextBlock& line = ((*fpPreview_).*kRows[i].Line)();
        // A definition sets weight and style only when they are on: a row turned back to Normal
        // must not keep the bold or italic of its previous choice.
        line.SetFontBold(false);
        line.SetFontItalic(false);
        Preferences::FromFontDef(rows_[i]->GetFontDef()).Apply(line);
    }
}

void UserSettingsForm::Show(const Choices& carried) {
    for (std::size_t i = 0; i < RowCount; ++i) {
        rows_[i]->SetFontDef(kRows[i].Stored());
        // Read back from the row and not taken from the stored value, because the row may show
        // something else: a family it does not offer leaves another one selected. Comparing with
        // the raw value would make such an untouched row look changed.
        shown_[i] = rows_[i]->GetFontDef();
        const std::optional<FontDef>& choice = carried.*kRows[i].Choice;
        // A damaged stored value shows the game's default, which saving stores in its place.
        chosen_[i] = choice || Preferences::IsDamaged(kRows[i].Key);
        // Comes after the snapshot, so shown_ keeps the stored state while the row displays the
        // carried choice.
        if (choice) rows_[i]->SetFontDef(*choice);
    }
    cpbBgColor_->SetSelectedBrush(Helpers::Color::SolidColorBrush(Preferences::PageBackgroundColor()));
    // Kept as text from the swatch, the same route ReaderChoices takes, so an untouched colour
    // compares equal.
    shownColor_ = Helpers::Color::ToText(cpbBgColor_->SelectedColor());
    colorChosen_ = carried.PageBackgroundColor || Preferences::IsDamaged("PageBgColor");
    if (carried.PageBackgroundColor)
        cpbBgColor_->SetSelectedBrush(Helpers::Color::SolidColorBrush(*carried.PageBackgroundColor));
    // Setting the swatch raises no event, and row updates may have come halfway through the
    // loading, so the finished state is drawn here.
    RefreshPreview();
    // The command line must not pull the keyboard focus away from the form's lists.
    Current::Game::IsInputFocusActive = false;
    SetVisibility(toolkit::Visibility::Visible);
}

void UserSettingsForm::Hide() {
    // Gives the command line back the focus that Show took from it. Cancel and save both pass
    // through here; edits left in the controls do no harm, as the next Show loads them afresh.
    Current::Game::IsInputFocusActive = true;
    SetVisibility(toolkit::Visibility::Collapsed);
}

// Changes only what the form displays. Nothing is stored until the reader saves, and Cancel still
// leaves the stored preferences as they were.
void UserSettingsForm::ClearSettings() {
    const std::shared_ptr<StoryHandle> hooks = StoryHandle::Running();
    for (std::size_t i = 0; i < RowCount; ++i)
        rows_[i]->SetFontDef(((*hooks).*kRows[i].Default)());
    cpbBgColor_->SetSelectedBrush(
        Helpers::Color::SolidColorBrush(hooks->UserSettingsDefaultPageBackgroundColor()));
    // The reader asked for the defaults: saving stores every one of them.
    chosen_.fill(true);
    colorChosen_ = true;
    RefreshPreview();
}

// A row counts if it is marked as chosen or differs from its snapshot. A size moved from 14 to 16
// and back to 14 is no choice, unless the row was carried, cleared or damaged when shown.
UserSettingsForm::Choices UserSettingsForm::ReaderChoices() const {
    Choices choices;
    for (std::size_t i = 0; i < RowCount; ++i)
        if (FontDef font = rows_[i]->GetFontDef(); chosen_[i] || font != shown_[i])
            choices.*kRows[i].Choice = std::move(font);
    // The page colour follows the same rule as the rows.
    if (std::string color = Helpers::Color::ToText(cpbBgColor_->SelectedColor());
        colorChosen_ || color != shownColor_)
        choices.PageBackgroundColor = std::move(color);
    return choices;
}

void UserSettingsForm::SaveAndRestart() {
    // The restart carries the choices from here until it stores them or shows the form again.
    Choices choices = ReaderChoices();
    Hide();
    // With a handler set, storing is left to it, and nothing below runs.
    if (Restart) {
        Restart(std::move(choices));
        return;
    }
    // Stored before the reset, as the reloaded page reads its preferences from there.
    choices.Store();
    // The reload applies the stored choices; a page without "resetStory" keeps the running player.
    try {
        Helpers::HostPage::Run("window.resetStory()");
    } catch (const std::exception&) {
    }
}

} // namespace Morvanel::UI::Controls::UserSettings
