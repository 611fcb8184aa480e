#include "Confirm.h"

#include "Controls/Dialog/DialogChrome.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "toolkit/core/Border.h"
#include "toolkit/core/Grid.h"

namespace Morvanel::UI::Controls {

namespace {

std::shared_ptr<toolkit::Button> ConfirmButton(const char* name, const char* caption,
                                               toolkit::HorizontalAlignment alignment,
                                               toolkit::Thickness margin) {
    auto button = DialogChrome::DialogButton(name, caption, 100, 25);
    button->SetHorizontalAlignment(alignment);
    button->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    button->SetMargin(margin);
    return button;
}

} // namespace

Confirm::Confirm()
    : _title(std::make_shared<toolkit::TextBlock>()), _message(std::make_shared<toolkit::TextBlock>()),
      _ok(ConfirmButton("BtnOK", "OK", toolkit::HorizontalAlignment::Right, {0, 0, 16, 0})),
      _cancel(ConfirmButton("BtnCancel", "Cancel", toolkit::HorizontalAlignment::Left, {16, 0, 0, 0})) {
    auto layoutRoot = DialogChrome::Panel(
        400, 300,
        {toolkit::GridLength::Pixels(40), toolkit::GridLength::Stars(), toolkit::GridLength::Pixels(40)});
    layoutRoot->Children().Add(
        DialogChrome::TitleBar(_title, "Confirm?", toolkit::HorizontalAlignment::Center, {4, 0, 0, 0}));

    auto messageBorder = DialogChrome::FrameBorder();
    toolkit::Grid::SetRow(*messageBorder, 1);
    auto messageGrid = std::make_shared<toolkit::Grid>();
    messageGrid->SetName("GridMessage");
    messageGrid->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    _message->SetName("TxtMessage");
    _message->SetMargin({20, 10, 20, 20});
    _message->SetTextAlignment(toolkit::TextAlignment::Center);
    _message->SetTextWrapping(toolkit::TextWrapping::Wrap);
    Current::Font::ApplyFont(Current::Font::FontType::Main, *_message);
    _message->SetFontSize(20);
    _message->SetText("Are you sure you want to confirm this action?");
    messageGrid->Children().Add(_message);
    messageBorder->SetChild(messageGrid);
    layoutRoot->Children().Add(messageBorder);

    auto buttonGrid = std::make_shared<toolkit::Grid>();
    buttonGrid->SetName("ButtonGrid");
    toolkit::Grid::SetRow(*buttonGrid, 2);
    buttonGrid->Children().Add(_ok);
    buttonGrid->Children().Add(_cancel);
    layoutRoot->Children().Add(buttonGrid);

    layoutRoot->Children().Add(DialogChrome::OuterFrame(3));

    auto veil = DialogChrome::VeilGrid();
    veil->Children().Add(layoutRoot);
    SetContent(veil);

    _ok->Click += [this] { Answer(true); };
    _cancel->Click += [this] { Answer(false); };
    SetVisibility(toolkit::Visibility::Collapsed);
}

void Confirm::SetTitle(std::string title) {
    _titleText = std::move(title);
    _title->SetText(_titleText);
}

void Confirm::SetMessage(std::string message) {
    _messageText = std::move(message);
    _message->SetText(_messageText);
}

void Confirm::SetOKText(std::string text) {
    _okText = std::move(text);
    _ok->SetCaption(_okText);
}

void Confirm::SetCancelText(std::string text) {
    _cancelText = std::move(text);
    _cancel->SetCaption(_cancelText);
    _cancel->SetVisibility(_cancelText.empty() ? toolkit::Visibility::Collapsed
                                               : toolkit::Visibility::Visible);
}

void Confirm::Show() {
    Current::Game::IsInputFocusActive = false;
    SetVisibility(toolkit::Visibility::Visible);
}

void Confirm::Hide() {
    Current::Game::IsInputFocusActive = true;
    SetVisibility(toolkit::Visibility::Collapsed);
}

void Confirm::Answer(bool ok) {
    Hide();
    if (!ConfirmAnswer.Empty()) ConfirmAnswer.Raise(*this, {ok});
}

} // namespace Morvanel::UI::Controls
