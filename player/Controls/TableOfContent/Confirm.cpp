#include "Confirm.h"

#include "Controls/Book/ThemeStyle.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "toolkit/core/Border.h"
#include "toolkit/core/Grid.h"

namespace Morvanel::UI::Controls {

namespace {

constexpr toolkit::Color Veil = toolkit::Color::FromUInt(0x99EDD8C2);
constexpr toolkit::Color PanelFill = toolkit::Color::FromUInt(0xFFEDD8C2);
constexpr toolkit::Color TitleFill = toolkit::Color::FromUInt(0xFFDFC4A7);
constexpr toolkit::Color Frame = toolkit::Color::FromUInt(0xFF8C7052);

std::shared_ptr<toolkit::Button> DialogButton(const char* name, const char* caption,
                                              toolkit::HorizontalAlignment alignment,
                                              toolkit::Thickness margin) {
    auto button = std::make_shared<toolkit::Button>();
    button->SetName(name);
    button->SetCaption(caption);
    button->SetWidth(100);
    button->SetHeight(25);
    button->SetHorizontalAlignment(alignment);
    button->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    button->SetMargin(margin);
    // The theme's dialog look, once the game's theme is in the host's resources.
    ApplyThemeStyle(*button, "DialogButtonStyle");
    return button;
}

} // namespace

Confirm::Confirm()
    : _title(std::make_shared<toolkit::TextBlock>()), _message(std::make_shared<toolkit::TextBlock>()),
      _ok(DialogButton("BtnOK", "OK", toolkit::HorizontalAlignment::Right, {0, 0, 16, 0})),
      _cancel(DialogButton("BtnCancel", "Cancel", toolkit::HorizontalAlignment::Left, {16, 0, 0, 0})) {
    auto veil = std::make_shared<toolkit::Grid>();
    veil->SetBackground(toolkit::SolidBrush(Veil));

    auto layoutRoot = std::make_shared<toolkit::Grid>();
    layoutRoot->SetName("LayoutRoot");
    layoutRoot->SetWidth(400);
    layoutRoot->SetHeight(300);
    layoutRoot->SetBackground(toolkit::SolidBrush(PanelFill));
    layoutRoot->SetRowDefinitions(
        {toolkit::GridLength::Pixels(40), toolkit::GridLength::Stars(), toolkit::GridLength::Pixels(40)});

    auto titleBar = std::make_shared<toolkit::Grid>();
    titleBar->SetName("TopTitleContent");
    titleBar->SetBackground(toolkit::SolidBrush(TitleFill));
    _title->SetName("DialogTitle");
    _title->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    _title->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    _title->SetMargin({4, 0, 0, 0});
    Current::Font::ApplyFont(Current::Font::FontType::Header, *_title);
    _title->SetFontSize(24);
    _title->SetText("Confirm?");
    titleBar->Children().Add(_title);
    layoutRoot->Children().Add(titleBar);

    auto messageBorder = std::make_shared<toolkit::Border>();
    messageBorder->SetBorderBrush(toolkit::SolidBrush(Frame));
    messageBorder->SetBorderThickness(2);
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

    auto gridBorder = std::make_shared<toolkit::Border>();
    gridBorder->SetName("GridBorder");
    gridBorder->SetBorderBrush(toolkit::SolidBrush(Frame));
    gridBorder->SetBorderThickness(2);
    toolkit::Grid::SetRowSpan(*gridBorder, 3);
    layoutRoot->Children().Add(gridBorder);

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
