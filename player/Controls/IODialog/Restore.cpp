/*
 * Lets the reader pick a saved game, or none, and reports the choice as an event. Show rereads the
 * list through the shared frame before the dialog becomes visible, and a click on a row or on
 * Cancel ends in Request. Show and Hide also switch Game::IsInputFocusActive, so they have to be
 * used in pairs.
 */
#include "Controls/IODialog/Restore.h"

#include "Controls/Dialog/DialogChrome.h"
#include "Current/Game.h"

namespace Morvanel::UI::Controls::IODialog {

namespace {

// The fields are filled by position: the list is in row 1 with a border, the buttons are in the
// last row without one. The two fixed rows leave 400 of the panel's 480 pixels to the list.
DialogFrame::Layout MakeLayout() {
    using toolkit::GridLength;
    return {"Restore Game",
            {GridLength::Pixels(40), GridLength::Stars(), GridLength::Pixels(40)},
            1,
            true,
            false,
            {}};
}

} // namespace

Restore::Restore() : btnCancel_(DialogChrome::DialogButton("BtnCancel", "Cancel")), frame_(MakeLayout()) {
    btnCancel_->SetWidth(100);
    btnCancel_->SetHeight(25);
    btnCancel_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    btnCancel_->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    btnCancel_->SetMargin({0, 0, 4, 0});
    frame_.ButtonGrid->Children().Add(btnCancel_);
    SetContent(frame_.Root);

    // Escape cancels. The dialog itself takes the focus first: a reader still typing a command when it
    // comes presses none of its buttons.
    SetIsTabStop(true);
    SetModal(toolkit::ModalLayer{{}, btnCancel_, {}});
    btnCancel_->Click += [this] {
        // Hiding first means that subscribers to the request already find the dialog closed.
        Hide();
        Request(std::nullopt);
    };
    SetVisibility(toolkit::Visibility::Collapsed);
    Refresh();
}

void Restore::Show() {
    Refresh();
    Current::Game::IsInputFocusActive = false;
    SetVisibility(toolkit::Visibility::Visible);
}

void Restore::Hide() {
    Current::Game::IsInputFocusActive = true;
    SetVisibility(toolkit::Visibility::Collapsed);
}

void Restore::Refresh() {
    frame_.Refresh(
        [this](const Entities::SaveFile& record) {
            if (ShowWait) ShowWait();
            // The record is copied into the request, so it does not depend on the row that was
            // clicked.
            Request(record);
        },
        [this](const Entities::SaveFile& record) {
            if (!DeleteRequest.Empty()) DeleteRequest.Raise(*this, {record});
        });
}

void Restore::Request(std::optional<Entities::SaveFile> record) {
    if (!RestoreRequest.Empty()) RestoreRequest.Raise(*this, {std::move(record)});
}

} // namespace Morvanel::UI::Controls::IODialog
