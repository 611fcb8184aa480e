#pragma once

#include "Current/UserSettings.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace toolkit {
class Button;
class TextBlock;
} // namespace toolkit

namespace Morvanel::UI::Controls::UserSettings {
class ColorPicker;
class ColorPickerButton;
class FontPicker;
class FontsPreview;
} // namespace Morvanel::UI::Controls::UserSettings

namespace Morvanel::UI::Controls::UserSettings {

// The settings form over the book: a font family, size, style and colour for six text roles and a
// page colour, with a live preview. Saving stores the choices as the player's preferences and asks
// the host page to restart, which applies them; cancelling stores nothing. Only the rows the reader
// changed are choices: a row the form only showed (the game's default, while the stored preferences
// could not be read) keeps what is stored. One per run.
class UserSettingsForm : public toolkit::UserControl {
public:
    static constexpr std::size_t RowCount = 6;
    using Choices = ::Morvanel::UI::UserSettings::Choices;

    UserSettingsForm();
    ~UserSettingsForm() override;
    UserSettingsForm(const UserSettingsForm&) = delete;
    UserSettingsForm& operator=(const UserSettingsForm&) = delete;

    // Loads the stored preferences into the rows and the page swatch and, over them, the choices a
    // waiting restart carries (they stay choices), redraws the preview and shows the form.
    void Show(const Choices& carried = {});
    void Hide();
    bool IsShown() const { return IsVisible(); }

    // The rows and the page colour the reader changed since the form was shown (all of them after
    // "Clear Settings"), and those it was shown with as choices.
    Choices ReaderChoices() const;

    // Carries out "Save Settings and Restart" once the form is hidden, with the reader's choices,
    // which it stores when the restart goes ahead (a running game may be saved first, or the restart
    // given up). Unset, the choices are stored and the host page reset at once.
    std::function<void(Choices)> Restart;

    // A choice changed: the preview is to be redrawn (the form's own preview update listens).
    static inline toolkit::Event<toolkit::Element&> UpdatePreview;
    static void OnUpdatePreview(toolkit::Element& sender);
    // The colour panel every swatch of the form opens: the form's own, while a form exists.
    static Controls::UserSettings::ColorPicker* ColorPicker() { return s_colorPicker; }

    // The rows in their order: Headline, Text, Input, Header, Footer, Conversation.
    FontPicker& Row(std::size_t index) { return *rows_.at(index); }
    ColorPickerButton& PageColorButton() { return *cpbBgColor_; }
    FontsPreview& Preview() { return *fpPreview_; }
    Controls::UserSettings::ColorPicker& ColorPickerPopup() { return *colorPickerPopup_; }
    toolkit::Button& CloseButton() { return *btnClose_; }
    toolkit::Button& ResetButton() { return *btnReset_; }
    toolkit::Button& OKButton() { return *btnOk_; }

private:
    // The preview takes the page swatch's colour and each row's font.
    void RefreshPreview();
    void ClearSettings();
    void SaveAndRestart();
    toolkit::ElementPtr BuildContent();
    toolkit::ElementPtr BuildButtons();

    static inline Controls::UserSettings::ColorPicker* s_colorPicker = nullptr;

    std::shared_ptr<toolkit::TextBlock> dialogTitle_;
    std::array<std::shared_ptr<FontPicker>, RowCount> rows_;
    std::shared_ptr<ColorPickerButton> cpbBgColor_;
    std::shared_ptr<FontsPreview> fpPreview_;
    std::shared_ptr<Controls::UserSettings::ColorPicker> colorPickerPopup_;
    std::shared_ptr<toolkit::Button> btnClose_, btnReset_, btnOk_;
    // What each row and the swatch showed of the stored preferences, and which are choices whatever
    // they show (carried, cleared, or standing for a damaged stored value).
    std::array<::Morvanel::UI::UserSettings::FontDef, RowCount> shown_;
    std::string shownColor_;
    std::array<bool, RowCount> chosen_{};
    bool colorChosen_ = false;
    toolkit::Event<toolkit::Element&>::Token updatePreviewToken_ = 0;
};

} // namespace Morvanel::UI::Controls::UserSettings
