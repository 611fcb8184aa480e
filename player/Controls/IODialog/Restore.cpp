#include "Controls/IODialog/Restore.h"

#include "Controls/Dialog/DialogChrome.h"
#include "Current/Game.h"

namespace Morvanel::UI::Controls::IODialog {

namespace {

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

Restore::Restore() : _btnCancel(DialogChrome::DialogButton("BtnCancel", "Cancel")), _frame(MakeLayout()) {
    _btnCancel->SetWidth(100);
    _btnCancel->SetHeight(25);
    _btnCancel->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    _btnCancel->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    _btnCancel->SetMargin({0, 0, 4, 0});
    _frame.ButtonGrid->Children().Add(_btnCancel);
    SetContent(_frame.Root);

    _btnCancel->Click += [this] {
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
    _frame.Refresh(
        [this](const Entities::SaveFile& record) {
            if (ShowWait) ShowWait();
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
