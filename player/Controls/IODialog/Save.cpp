/*
 * Collects a title and a description and turns them, with the state of the running game, into a
 * new record for whoever handles SaveRequest. A click on a row only copies that game's texts into
 * the two boxes; OnSave later reads the boxes, whichever way they were filled. Refresh empties the
 * boxes as well as rereading the list, so Show starts from blank entries. Show and Hide switch
 * Game::IsInputFocusActive between them.
 */
#include "Controls/IODialog/Save.h"

#include "Controls/Dialog/DialogChrome.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "Entities/GameState.h"
#include "Helpers/Text.h"

#include "toolkit/core/Border.h"
#include "toolkit/core/StackPanel.h"

namespace Morvanel::UI::Controls::IODialog {

namespace {

using Current::Game;

// A label over its text box.
std::shared_ptr<toolkit::StackPanel> Entry(const char* name, const char* labelName, const char* label,
                                           const std::shared_ptr<toolkit::TextBox>& box) {
    auto text = std::make_shared<toolkit::TextBlock>();
    text->SetName(labelName);
    Current::Font::ApplyFont(Current::Font::FontType::Main, *text);
    text->SetText(label);
    auto entry = std::make_shared<toolkit::StackPanel>();
    entry->SetName(name);
    entry->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    entry->Children().Add(text);
    DialogChrome::FieldFace(*box);
    entry->Children().Add(box);
    return entry;
}

// The sign of right chooses the side: zero or more puts the button that far from the right edge, a
// negative value puts it 4 from the left. A width of 0 leaves the width unset. Cancel (100 wide,
// right 116) covers 116 to 216 from the right edge and Save (right 4) covers 4 to 104, which
// leaves a gap of 12.
std::shared_ptr<toolkit::Button> BarButton(const char* name, const char* caption, double width,
                                           double right) {
    auto button = DialogChrome::DialogButton(name, caption);
    if (width > 0) button->SetWidth(width);
    button->SetHeight(25);
    button->SetHorizontalAlignment(right >= 0 ? toolkit::HorizontalAlignment::Right
                                              : toolkit::HorizontalAlignment::Left);
    button->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    button->SetMargin(right >= 0 ? toolkit::Thickness{0, 0, right, 0} : toolkit::Thickness{4, 0, 0, 0});
    return button;
}

} // namespace

// Runs while frame_ is still being constructed, so it may use only members declared before frame_.
// It needs the two text boxes, which therefore have to stay ahead of frame_ in the class.
DialogFrame::Layout Save::MakeLayout(Save& dialog) {
    auto titleEnter = Entry("TitleEnter", "TxtTitle", "Title", dialog.tbTitle_);
    titleEnter->SetWidth(202);
    titleEnter->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    titleEnter->SetMargin({4, 0, 0, 0});
    auto descriptionEnter = Entry("DescriptionEnter", "TxtDescription", "Description", dialog.tbDescription_);
    // Both entries share one grid cell and are kept apart by margins alone: the title ends at 4 +
    // 202 = 206 and the description starts at 215.
    descriptionEnter->SetMargin({215, 0, 4, 0});
    auto entries = std::make_shared<toolkit::Grid>();
    entries->Children().Add(titleEnter);
    entries->Children().Add(descriptionEnter);
    auto entryRow = DialogChrome::FrameBorder();
    entryRow->SetName("SaveTitleContent");
    entryRow->SetChild(entries);
    toolkit::Grid::SetRow(*entryRow, 1);

    using toolkit::GridLength;
    // The fields are filled by position: the list is in row 2 without a border, the buttons are in
    // the last row with one. The fixed rows take 130 of the panel's 480 pixels and leave 350 to
    // the list.
    return {"Save Game",
            {GridLength::Pixels(40), GridLength::Pixels(50), GridLength::Stars(), GridLength::Pixels(40)},
            2,
            false,
            true,
            {entryRow}};
}

// Members are initialised in the order of their declaration, not of this list; frame_ comes last
// in both because MakeLayout reads the text boxes.
Save::Save()
    : tbTitle_(std::make_shared<toolkit::TextBox>()), tbDescription_(std::make_shared<toolkit::TextBox>()),
      btnIncreaseStorageSpace_(BarButton("BtnIncreaseStorageSpace", "Increase Storage Space", 0, -1)),
      btnCancel_(BarButton("BtnCancel", "Cancel", 100, 116)), btnSave_(BarButton("BtnSave", "Save", 100, 4)),
      frame_(MakeLayout(*this)) {
    tbTitle_->SetName("TbTitle");
    tbDescription_->SetName("TbDescription");
    frame_.ButtonGrid->Children().Add(btnIncreaseStorageSpace_);
    frame_.ButtonGrid->Children().Add(btnCancel_);
    frame_.ButtonGrid->Children().Add(btnSave_);
    SetContent(frame_.Root);

    // Escape cancels; the focus starts in the title box. Enter saves nothing: the reader may still be
    // typing a command when the dialog comes.
    SetModal(toolkit::ModalLayer{{}, btnCancel_, {}});
    btnSave_->Click += [this] { OnSave(); };
    btnCancel_->Click += [this] { OnCancel(); };
    btnIncreaseStorageSpace_->Click += [this] { OnIncreaseStorageSpace(); };
    SetVisibility(toolkit::Visibility::Collapsed);
    Refresh();
}

void Save::Show() {
    Refresh();
    // The command line must not pull the keyboard away from the dialog's text boxes.
    Game::IsInputFocusActive = false;
    SetVisibility(toolkit::Visibility::Visible);
}

void Save::Hide() {
    Game::IsInputFocusActive = true;
    SetVisibility(toolkit::Visibility::Collapsed);
}

void Save::Refresh() {
    tbTitle_->SetText("");
    tbDescription_->SetText("");
    frame_.Refresh(
        [this](const Entities::SaveFile& record) {
            // The stored Title is copied, not the ShownTitle that the row displays, so saving
            // again uses the title the record really has.
            tbTitle_->SetText(record.Title);
            tbDescription_->SetText(record.Description);
        },
        [this](const Entities::SaveFile& record) {
            if (!DeleteRequest.Empty()) DeleteRequest.Raise(*this, {record});
        });
}

void Save::OnSave() {
    // A title of nothing but blanks trims to empty; the dialog then stays open with the typed text
    // untouched and no request is raised.
    const std::string title(Helpers::Text::Trim(tbTitle_->Text()));
    if (title.empty()) return;
    // The dialog is hidden and the wait overlay called before the record is built and requested,
    // so subscribers find both done. Hide leaves the boxes' texts alone, which is why the
    // description can still be read below; a Refresh here would lose it.
    Hide();
    if (ShowWait) ShowWait();
    // Fields not set below, Filename and Transcript among them, keep their defaults.
    Entities::SaveFile record;
    record.Title = title;
    record.Description = std::string(Helpers::Text::Trim(tbDescription_->Text()));
    record.SaveTime = Entities::DateTime::Now();
    record.GameFileVersion = Game::GameFileName;
    record.LumoXml = Game::GameState().LumoXml();
    record.StoryTitle = Game::StoryTitle;
    record.Chapter = Game::Chapter;
    record.Theme = Game::ThemeID();
    record.Hints = Game::Hints();
    Request(std::move(record));
}

void Save::OnCancel() {
    Hide();
    Request(std::nullopt);
}

void Save::OnIncreaseStorageSpace() {
    Entities::SaveFile::IncreaseStorageSpace();
    // Rewrites the free-space line after the call, but also discards whatever was typed in the
    // boxes.
    Refresh();
}

void Save::Request(std::optional<Entities::SaveFile> record) {
    if (!SaveRequest.Empty()) SaveRequest.Raise(*this, {std::move(record)});
}

} // namespace Morvanel::UI::Controls::IODialog
