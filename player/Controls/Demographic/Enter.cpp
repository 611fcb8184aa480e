#include "Controls/Demographic/Enter.h"

#include "Controls/Demographic/User.h"
#include "Controls/Dialog/DialogChrome.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Helpers/NumberText.h"
#include "Helpers/Text.h"

#include "toolkit/core/Border.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/StackPanel.h"

#include <optional>

namespace Morvanel::UI::Controls::Demographic {

namespace {

using Current::User;

toolkit::Font Verdana(double size) {
    return toolkit::Font{"Verdana", size, false, false};
}

std::shared_ptr<toolkit::TextBlock> Label(const char* text, toolkit::Thickness margin = {}) {
    auto label = std::make_shared<toolkit::TextBlock>();
    label->SetFont(Verdana(11));
    label->SetText(text);
    label->SetMargin(margin);
    return label;
}

std::shared_ptr<toolkit::TextBox> Field(const char* name, double width) {
    auto box = std::make_shared<toolkit::TextBox>();
    box->SetName(name);
    box->SetWidth(width);
    box->SetFont(Verdana(11));
    box->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    DialogChrome::FieldFace(*box);
    return box;
}

std::shared_ptr<toolkit::RadioButton> Choice(const char* name, const char* caption) {
    auto choice = std::make_shared<toolkit::RadioButton>();
    choice->SetName(name);
    choice->SetGroupName("Gender");
    choice->SetFont(Verdana(11));
    choice->SetCaption(caption);
    return choice;
}

bool IsBlank(const std::string& text) {
    return Helpers::Text::Trim(text).empty();
}

} // namespace

Enter::Enter()
    : _gndrFemale(Choice("GndrFemale", "Female   ")), _gndrMale(Choice("GndrMale", "Male   ")),
      _txtAge(Field("TxtAge", 30)), _txtSchool(Field("TxtSchool", 150)), _txtCity(Field("TxtCity", 150)),
      _txtState(Field("TxtState", 150)), _txtMessage(std::make_shared<toolkit::TextBlock>()),
      _btnSubmit(DialogChrome::DialogButton("BtnSubmit", "Start Game")) {
    auto stack = std::make_shared<toolkit::StackPanel>();
    stack->SetOrientation(toolkit::Orientation::Vertical);
    stack->SetWidth(150);
    stack->SetMargin({5, 10, 10, 0});

    auto heading = Label("Demographic Survey", {0, 0, 0, 5});
    heading->SetFont(toolkit::Font{"Arial", 16, false, false});
    stack->Children().Add(heading);
    auto instruction = Label(" Please fill out the form before playing the game: ", {0, 0, 0, 5});
    instruction->SetTextWrapping(toolkit::TextWrapping::Wrap);
    stack->Children().Add(instruction);

    _txtMessage->SetName("TxtMessage");
    _txtMessage->SetFont(Verdana(12));
    _txtMessage->SetForeground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFFF0000)));
    _txtMessage->SetTextWrapping(toolkit::TextWrapping::Wrap);
    _txtMessage->SetMargin({0, 0, 0, 5});
    _txtMessage->SetVisibility(toolkit::Visibility::Collapsed);
    stack->Children().Add(_txtMessage);

    stack->Children().Add(Label("Gender:"));
    auto genders = std::make_shared<toolkit::StackPanel>();
    genders->SetOrientation(toolkit::Orientation::Horizontal);
    genders->Children().Add(_gndrFemale);
    genders->Children().Add(_gndrMale);
    stack->Children().Add(genders);
    stack->Children().Add(Label("Age:  ", {0, 0, 0, 2}));
    stack->Children().Add(_txtAge);
    stack->Children().Add(Label("School:"));
    stack->Children().Add(_txtSchool);
    stack->Children().Add(Label("City:"));
    stack->Children().Add(_txtCity);
    stack->Children().Add(Label("State:"));
    stack->Children().Add(_txtState);

    _btnSubmit->SetWidth(100);
    _btnSubmit->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    _btnSubmit->SetMargin({0, 10, 0, 10});
    _btnSubmit->Click += [this] { Submit(); };
    stack->Children().Add(_btnSubmit);

    auto border = std::make_shared<toolkit::Border>();
    border->SetBorderBrush(toolkit::SolidBrush(toolkit::Colors::Black));
    border->SetBorderThickness(1);
    border->SetChild(stack);
    auto layoutRoot = std::make_shared<toolkit::Grid>();
    layoutRoot->SetName("LayoutRoot");
    layoutRoot->SetWidth(170);
    layoutRoot->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0x66FFFFFF)));
    layoutRoot->Children().Add(border);
    SetContent(layoutRoot);

    Loaded += [this] { OnLoaded(); };
}

void Enter::OnLoaded() {
    if (!Settings::LogEnabled) {
        SetVisibility(toolkit::Visibility::Collapsed);
        return;
    }
    if (User::IsStored()) {
        User::Load();
        (User::Gender() == "M" ? _gndrMale : _gndrFemale)->SetIsChecked(true);
        _txtAge->SetText(std::to_string(User::Age()));
        _txtCity->SetText(User::City());
        _txtState->SetText(User::State());
        _txtSchool->SetText(User::School());
    }
    _txtMessage->SetVisibility(toolkit::Visibility::Collapsed);
    // The command line must not pull the keyboard focus out of the form's fields while it gates
    // the book.
    Current::Game::IsInputFocusActive = false;
}

void Enter::Submit() {
    _txtMessage->SetVisibility(toolkit::Visibility::Collapsed);
    const bool genderMissing = !_gndrFemale->IsChecked() && !_gndrMale->IsChecked();
    const std::optional<int> age = Helpers::NumberText::ParseWholeNumber(_txtAge->Text());
    if (genderMissing || !age || IsBlank(_txtSchool->Text()) || IsBlank(_txtCity->Text()) ||
        IsBlank(_txtState->Text())) {
        _txtMessage->SetText("Please enter all fields.");
        _txtMessage->SetVisibility(toolkit::Visibility::Visible);
        return;
    }
    User::SetGender(_gndrMale->IsChecked() ? "M" : "F");
    User::SetAge(*age);
    User::SetSchool(_txtSchool->Text());
    User::SetCity(_txtCity->Text());
    User::SetState(_txtState->Text());
    User::Save();
    _txtMessage->SetText("");
    Current::Game::IsInputFocusActive = true;
    Current::Game::MaxPageIndex = Current::Game::OpeningMaxPageIndex;
    if (!Submitted.Empty()) Submitted.Raise(*this);
}

} // namespace Morvanel::UI::Controls::Demographic
