/*
 * Builds a modal question panel in code and turns a button press into one yes-or-no event. The
 * constructor stacks a title row, a message row and a button row in a dialog panel, which a veil
 * wraps as the control's content. The setters keep each text in a string for the getters and push
 * it to its control. Show and Hide switch the visibility together with the game's shared input
 * focus flag, and both buttons end in Answer.
 */
#include "Confirm.h"

#include "Controls/Dialog/DialogChrome.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "toolkit/core/Border.h"
#include "toolkit/core/Grid.h"

namespace Morvanel::UI::Controls {

namespace {

// Both buttons share the one cell of ButtonGrid, so only the alignment and the 16 pixel side
// margin passed in here keep them apart.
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
    : title_(std::make_shared<toolkit::TextBlock>()), message_(std::make_shared<toolkit::TextBlock>()),
      ok_(ConfirmButton("BtnOK", "OK", toolkit::HorizontalAlignment::Right, {0, 0, 16, 0})),
      cancel_(ConfirmButton("BtnCancel", "Cancel", toolkit::HorizontalAlignment::Left, {16, 0, 0, 0})) {
    // The title and button rows are fixed at 40 pixels; the star row between them takes the height
    // that is left.
    auto layoutRoot = DialogChrome::Panel(
        400, 300,
        {toolkit::GridLength::Pixels(40), toolkit::GridLength::Stars(), toolkit::GridLength::Pixels(40)});
    layoutRoot->Children().Add(
        DialogChrome::TitleBar(title_, "Confirm?", toolkit::HorizontalAlignment::Center, {4, 0, 0, 0}));

    auto messageBorder = DialogChrome::FrameBorder();
    toolkit::Grid::SetRow(*messageBorder, 1);
    auto messageGrid = std::make_shared<toolkit::Grid>();
    messageGrid->SetName("GridMessage");
    messageGrid->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    message_->SetName("TxtMessage");
    message_->SetMargin({20, 10, 20, 20});
    message_->SetTextAlignment(toolkit::TextAlignment::Center);
    message_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    Current::Font::ApplyFont(Current::Font::FontType::Main, *message_);
    message_->SetFontSize(20);
    // This default reaches only the text block: Message() stays empty until SetMessage is called.
    message_->SetText("Are you sure you want to confirm this action?");
    messageGrid->Children().Add(message_);
    messageBorder->SetChild(messageGrid);
    layoutRoot->Children().Add(messageBorder);

    auto buttonGrid = std::make_shared<toolkit::Grid>();
    buttonGrid->SetName("ButtonGrid");
    toolkit::Grid::SetRow(*buttonGrid, 2);
    // Tab goes in reading order: Cancel on the left, then OK.
    buttonGrid->Children().Add(cancel_);
    buttonGrid->Children().Add(ok_);
    layoutRoot->Children().Add(buttonGrid);

    layoutRoot->Children().Add(DialogChrome::OuterFrame(3));

    auto veil = DialogChrome::VeilGrid();
    veil->Children().Add(layoutRoot);
    SetContent(veil);

    // The panel itself takes the focus first, and no button is pressed by Enter unless the reader is on
    // it: a reader who goes on typing a command under a question that just came answers nothing.
    SetIsTabStop(true);
    SetEscapeKey(EscapeKey::AnswersCancel);
    ok_->Click += [this] { Answer(true); };
    cancel_->Click += [this] { Answer(false); };
    // Set directly, since Hide() would also switch the shared input focus flag on while the panel
    // is only being built.
    SetVisibility(toolkit::Visibility::Collapsed);
}

void Confirm::SetTitle(std::string title) {
    titleText_ = std::move(title);
    title_->SetText(titleText_);
}

void Confirm::SetMessage(std::string message) {
    messageText_ = std::move(message);
    message_->SetText(messageText_);
}

void Confirm::SetOKText(std::string text) {
    okText_ = std::move(text);
    ok_->SetCaption(okText_);
}

// A later caption that is not empty brings the button back.
void Confirm::SetCancelText(std::string text) {
    cancelText_ = std::move(text);
    cancel_->SetCaption(cancelText_);
    cancel_->SetVisibility(cancelText_.empty() ? toolkit::Visibility::Collapsed
                                               : toolkit::Visibility::Visible);
}

// Each call replaces the whole modal layer; with AnswersNothing its button is null, so Escape has
// none to press.
void Confirm::SetEscapeKey(EscapeKey escape) {
    SetModal(toolkit::ModalLayer{{}, escape == EscapeKey::AnswersCancel ? cancel_ : nullptr, {}});
}

void Confirm::Show() {
    Current::Game::IsInputFocusActive = false;
    SetVisibility(toolkit::Visibility::Visible);
}

// This sets the flag even if the panel was not up, so ContentsDispatch checks IsShown() before it
// calls this on a reset.
void Confirm::Hide() {
    Current::Game::IsInputFocusActive = true;
    SetVisibility(toolkit::Visibility::Collapsed);
}

// Hiding comes first so that a handler which shows a panel again, or sends input, is not undone by
// a later Hide().
void Confirm::Answer(bool ok) {
    Hide();
    if (!ConfirmAnswer.Empty()) ConfirmAnswer.Raise(*this, {ok});
}

} // namespace Morvanel::UI::Controls
