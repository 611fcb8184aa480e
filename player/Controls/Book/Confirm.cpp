/*
 * Builds a modal question panel in code and reports the reader's choice. The constructor assembles
 * the whole tree once, and the setters only change its captions. Show and Hide switch the
 * visibility together with the shared flag Current::Game::IsInputFocusActive, so the two must stay
 * paired. A click on either button goes through Answer, which closes the panel and then raises
 * ConfirmAnswer.
 */
#include "Confirm.h"

#include "Current/Game.h"

namespace Morvanel::UI::Controls {

Confirm::Confirm()
    : _title(std::make_shared<toolkit::TextBlock>()), _message(std::make_shared<toolkit::TextBlock>()),
      _ok(std::make_shared<TextButton>()), _cancel(std::make_shared<TextButton>()) {
    auto root = std::make_shared<toolkit::Grid>();
    root->SetName("LayoutRoot");
    root->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0x99EDD8C2)));
    auto frame = std::make_shared<toolkit::Border>();
    frame->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    frame->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    frame->SetWidth(400);
    frame->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFEDD8C2)));
    frame->SetBorderBrush(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFF8C7052)));
    frame->SetBorderThickness(2);
    auto panel = std::make_shared<toolkit::StackPanel>();
    auto titleBar = std::make_shared<toolkit::Grid>();
    titleBar->SetHeight(40);
    titleBar->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFDFC4A7)));
    _title->SetName("TitleText");
    Current::Font::ApplyFont(Current::Font::FontType::Header, *_title);
    _title->SetFontSize(24);
    _title->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    _title->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    titleBar->Children().Add(_title);
    panel->Children().Add(titleBar);
    _message->SetName("MessageText");
    _message->SetTextWrapping(toolkit::TextWrapping::Wrap);
    _message->SetTextAlignment(toolkit::TextAlignment::Center);
    _message->SetMargin({20, 20, 20, 20});
    panel->Children().Add(_message);
    auto buttons = std::make_shared<toolkit::StackPanel>();
    buttons->SetOrientation(toolkit::Orientation::Horizontal);
    buttons->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    buttons->SetMargin({0, 0, 0, 20});
    _ok->SetName("OKButton");
    _ok->SetMargin({10, 0, 10, 0});
    _cancel->SetName("CancelButton");
    _cancel->SetMargin({10, 0, 10, 0});
    buttons->Children().Add(_ok);
    buttons->Children().Add(_cancel);
    panel->Children().Add(buttons);
    frame->SetChild(panel);
    root->Children().Add(frame);
    SetContent(root);

    // Both handlers hold a plain this, so the buttons must not be clicked after the dialog is
    // gone.
    _ok->Click += [this](TextButton&) { Answer(true); };
    _cancel->Click += [this](TextButton&) { Answer(false); };
    // Collapsed directly rather than through Hide, which would also set IsInputFocusActive just
    // because a dialog was built.
    SetVisibility(toolkit::Visibility::Collapsed);
}

void Confirm::SetTitle(std::string title) {
    _title->SetText(std::move(title));
}
void Confirm::SetMessage(std::string message) {
    _message->SetText(std::move(message));
}
void Confirm::SetOKText(std::string text) {
    _ok->SetText(std::move(text));
}
void Confirm::SetCancelText(std::string text) {
    // The emptiness test must precede the move below, after which the content of text is
    // unspecified.
    _cancel->SetVisibility(text.empty() ? toolkit::Visibility::Collapsed : toolkit::Visibility::Visible);
    _cancel->SetText(std::move(text));
}

void Confirm::Show() {
    SetVisibility(toolkit::Visibility::Visible);
    Current::Game::IsInputFocusActive = false;
}

// Sets the flag to true whatever it was before Show. A caller that still has another dialog open
// must clear it again afterwards.
void Confirm::Hide() {
    SetVisibility(toolkit::Visibility::Collapsed);
    Current::Game::IsInputFocusActive = true;
}

void Confirm::Answer(bool ok) {
    // Hiding comes first so that a handler can call Show again, or clear the input flag, without
    // this call undoing it.
    Hide();
    ConfirmAnswer.Raise(*this, {ok});
}

} // namespace Morvanel::UI::Controls
