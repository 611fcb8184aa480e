/*
 * Builds the survey form in code and carries its answers between the input fields and the static
 * User record. The constructor only lays out the controls and subscribes to events; settings and
 * stored answers are read when the form is loaded. From then on the submit button drives
 * everything: the answers are checked together, and only a complete set is written to User, saved
 * and announced through Submitted. While the form is open it holds the command line's focus flag
 * off, and a successful submission turns it on again.
 */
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
    // The common group name makes the two choices exclude each other. Submit relies on this when
    // it looks at the male button alone to pick the stored code.
    choice->SetGroupName("Gender");
    choice->SetFont(Verdana(11));
    choice->SetCaption(caption);
    return choice;
}

// Tests the trimmed text, but trims nothing for the caller: an answer with blanks around it passes
// and is stored with them.
bool IsBlank(const std::string& text) {
    return Helpers::Text::Trim(text).empty();
}

} // namespace

// The controls that are needed after construction are created in the initializer list and kept as
// members; headings and captions belong to the panel alone.
Enter::Enter()
    : gndrFemale_(Choice("GndrFemale", "Female   ")), gndrMale_(Choice("GndrMale", "Male   ")),
      txtAge_(Field("TxtAge", 30)), txtSchool_(Field("TxtSchool", 150)), txtCity_(Field("TxtCity", 150)),
      txtState_(Field("TxtState", 150)), txtMessage_(std::make_shared<toolkit::TextBlock>()),
      btnSubmit_(DialogChrome::DialogButton("BtnSubmit", "Start Game")) {
    auto stack = std::make_shared<toolkit::StackPanel>();
    stack->SetOrientation(toolkit::Orientation::Vertical);
    // With the side margins of 5 and 10 and a border of 1 on both sides this comes to 167, which
    // fits the root's width of 170. The wide fields use the full 150.
    stack->SetWidth(150);
    stack->SetMargin({5, 10, 10, 0});

    auto heading = Label("Demographic Survey", {0, 0, 0, 5});
    heading->SetFont(toolkit::Font{"Arial", 16, false, false});
    stack->Children().Add(heading);
    auto instruction = Label(" Please fill out the form before playing the game: ", {0, 0, 0, 5});
    instruction->SetTextWrapping(toolkit::TextWrapping::Wrap);
    stack->Children().Add(instruction);

    txtMessage_->SetName("TxtMessage");
    txtMessage_->SetFont(Verdana(12));
    txtMessage_->SetForeground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFFF0000)));
    txtMessage_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    txtMessage_->SetMargin({0, 0, 0, 5});
    // Collapsed, the message takes up no room above the fields until a submission is refused.
    txtMessage_->SetVisibility(toolkit::Visibility::Collapsed);
    stack->Children().Add(txtMessage_);

    stack->Children().Add(Label("Gender:"));
    auto genders = std::make_shared<toolkit::StackPanel>();
    genders->SetOrientation(toolkit::Orientation::Horizontal);
    genders->Children().Add(gndrFemale_);
    genders->Children().Add(gndrMale_);
    stack->Children().Add(genders);
    stack->Children().Add(Label("Age:  ", {0, 0, 0, 2}));
    stack->Children().Add(txtAge_);
    stack->Children().Add(Label("School:"));
    stack->Children().Add(txtSchool_);
    stack->Children().Add(Label("City:"));
    stack->Children().Add(txtCity_);
    stack->Children().Add(Label("State:"));
    stack->Children().Add(txtState_);

    btnSubmit_->SetWidth(100);
    btnSubmit_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    btnSubmit_->SetMargin({0, 10, 0, 10});
    // The handler keeps a plain this, so the button must not outlive the form.
    btnSubmit_->Click += [this] { Submit(); };
    stack->Children().Add(btnSubmit_);

    auto border = std::make_shared<toolkit::Border>();
    border->SetBorderBrush(toolkit::SolidBrush(toolkit::Colors::Black));
    border->SetBorderThickness(1);
    border->SetChild(stack);
    auto layoutRoot = std::make_shared<toolkit::Grid>();
    layoutRoot->SetName("LayoutRoot");
    layoutRoot->SetWidth(170);
    // The first byte is the alpha: 0x66 is 102 of 255, a white of 40 percent that lets the
    // background show through.
    layoutRoot->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0x66FFFFFF)));
    layoutRoot->Children().Add(border);
    SetContent(layoutRoot);

    // The form looks at LogEnabled and the stored record on loading, not here, so both may still
    // change between construction and showing.
    Loaded += [this] { OnLoaded(); };
}

void Enter::OnLoaded() {
    // This return comes before User and the focus flag are touched, so a collapsed form leaves the
    // command line as it was.
    if (!Settings::LogEnabled) {
        SetVisibility(toolkit::Visibility::Collapsed);
        return;
    }
    // Without a complete record the fields stay empty. With one, any gender code other than "M"
    // checks the female button, and an age that cannot be read appears as 0.
    if (User::IsStored()) {
        User::Load();
        (User::Gender() == "M" ? gndrMale_ : gndrFemale_)->SetIsChecked(true);
        txtAge_->SetText(std::to_string(User::Age()));
        txtCity_->SetText(User::City());
        txtState_->SetText(User::State());
        txtSchool_->SetText(User::School());
    }
    txtMessage_->SetVisibility(toolkit::Visibility::Collapsed);
    // The command line must not pull the keyboard focus out of the form's fields while it gates
    // the book.
    Current::Game::IsInputFocusActive = false;
}

// Checks everything before it writes anything, so a refused submission leaves User, the
// preference, the focus flag and the page limit unchanged, and the fields keep their text for
// another try.
void Enter::Submit() {
    txtMessage_->SetVisibility(toolkit::Visibility::Collapsed);
    const bool genderMissing = !gndrFemale_->IsChecked() && !gndrMale_->IsChecked();
    // The optional keeps "not a number" apart from the number 0. An age of 0 or below counts as
    // given, since no range is checked.
    const std::optional<int> age = Helpers::NumberText::ParseWholeNumber(txtAge_->Text());
    if (genderMissing || !age || IsBlank(txtSchool_->Text()) || IsBlank(txtCity_->Text()) ||
        IsBlank(txtState_->Text())) {
        txtMessage_->SetText("Please enter all fields.");
        txtMessage_->SetVisibility(toolkit::Visibility::Visible);
        return;
    }
    // One of the two is checked by now, so "not male" means female.
    User::SetGender(gndrMale_->IsChecked() ? "M" : "F");
    User::SetAge(*age);
    User::SetSchool(txtSchool_->Text());
    User::SetCity(txtCity_->Text());
    User::SetState(txtState_->Text());
    // Save writes the static answers as one string, so it has to follow all the setters.
    User::Save();
    txtMessage_->SetText("");
    // Focus and page limit are set before the event is raised, so that a handler that turns the
    // book already finds it unlocked.
    Current::Game::IsInputFocusActive = true;
    Current::Game::MaxPageIndex = Current::Game::OpeningMaxPageIndex;
    if (!Submitted.Empty()) Submitted.Raise(*this);
}

} // namespace Morvanel::UI::Controls::Demographic
