/*
 * Builds the shared parts of the player's dialogs, which the caller puts together: veil, panel,
 * title bar, frames and buttons. Most functions return a new element; TitleBar also takes the
 * caller's own text block, and FieldFace only restyles a box the caller already has. The outer
 * frame and the sized button build on the simpler functions here, so a change to those reaches
 * both.
 */
#include "Controls/Dialog/DialogChrome.h"

#include "Controls/Book/ThemeStyle.h"
#include "Current/Font.h"

namespace Morvanel::UI::Controls {

std::shared_ptr<toolkit::Grid> DialogChrome::VeilGrid() {
    auto veil = std::make_shared<toolkit::Grid>();
    // Veil has the same red, green and blue as PanelFill but an alpha of 0x99, 153 of 255, so
    // about 40 percent of what lies behind shows through.
    veil->SetBackground(toolkit::SolidBrush(Veil));
    return veil;
}

std::shared_ptr<toolkit::Grid> DialogChrome::Panel(double width, double height,
                                                   std::vector<toolkit::GridLength> rows) {
    auto panel = std::make_shared<toolkit::Grid>();
    panel->SetName("LayoutRoot");
    panel->SetWidth(width);
    panel->SetHeight(height);
    panel->SetBackground(toolkit::SolidBrush(PanelFill));
    // The number of rows given here is the count to pass to OuterFrame; a smaller one would end
    // the frame above the panel's bottom.
    panel->SetRowDefinitions(std::move(rows));
    return panel;
}

std::shared_ptr<toolkit::Grid> DialogChrome::TitleBar(const std::shared_ptr<toolkit::TextBlock>& title,
                                                      const std::string& text,
                                                      toolkit::HorizontalAlignment alignment,
                                                      toolkit::Thickness margin) {
    auto bar = std::make_shared<toolkit::Grid>();
    bar->SetName("TopTitleContent");
    bar->SetBackground(toolkit::SolidBrush(TitleFill));
    title->SetName("DialogTitle");
    title->SetHorizontalAlignment(alignment);
    title->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    title->SetMargin(margin);
    Current::Font::ApplyFont(Current::Font::FontType::Header, *title);
    // Set after ApplyFont, so that 24 holds whatever size the font call may leave on the title.
    title->SetFontSize(24);
    title->SetText(text);
    bar->Children().Add(title);
    return bar;
}

std::shared_ptr<toolkit::Border> DialogChrome::FrameBorder() {
    auto border = std::make_shared<toolkit::Border>();
    border->SetBorderBrush(toolkit::SolidBrush(Frame));
    border->SetBorderThickness(2);
    return border;
}

void DialogChrome::FieldFace(toolkit::TextBox& box) {
    box.SetBackground(toolkit::SolidBrush(toolkit::Colors::White));
    box.SetBorderBrush(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFF808080)));
    box.SetBorderThickness(1);
}

std::shared_ptr<toolkit::Border> DialogChrome::OuterFrame(int rowCount) {
    auto frame = FrameBorder();
    frame->SetName("GridBorder");
    toolkit::Grid::SetRowSpan(*frame, rowCount);
    // The frame spans the rows that hold the dialog's controls, so it must not take clicks meant
    // for them.
    frame->SetIsHitTestVisible(false);
    return frame;
}

std::shared_ptr<toolkit::Button> DialogChrome::DialogButton(const char* name, const char* caption) {
    auto button = std::make_shared<toolkit::Button>();
    button->SetName(name);
    // The first character is read without a null check, so pass "" and not null for a button
    // without a caption.
    if (*caption) button->SetCaption(caption);
    // The theme's dialog look, once the game's theme is in the host's resources.
    ApplyThemeStyle(*button, "DialogButtonStyle");
    return button;
}

std::shared_ptr<toolkit::Button> DialogChrome::DialogButton(const char* name, const char* caption,
                                                            double width, double height) {
    auto button = DialogButton(name, caption);
    // The size is written after the other overload has applied the theme style, so the caller's
    // numbers are set last.
    button->SetWidth(width);
    button->SetHeight(height);
    return button;
}

} // namespace Morvanel::UI::Controls
