/*
 * Checks where keys go while a dialog is up or the story is computing a turn. Every test starts
 * from a running game at its command line, sends keys through the headless host, lets time pass
 * with Settle, and then looks at the focus, the transcript, the input history or the current
 * sheet. One parameterized test puts the book's dialogs, and one built here, through the same
 * steps; the others cover Tab and Escape, typing ahead into the save dialog, a restart asked
 * during a turn, and turning pages during a turn.
 */
#include "PagesFixture.h"

#include "Controls/FlipBook/UCBook.h"
#include "Controls/IODialog/Restore.h"
#include "Controls/IODialog/Save.h"
#include "Controls/Notes/Notes.h"
#include "Controls/UserSettings/UserSettingsForm.h"

#include <gmock/gmock.h>

#include <cctype>
#include <functional>

namespace Morvanel::UI::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A game running at the command line, for the keys that meet a dialog or a turn under way.
class ModalityTest : public PagesFixture {
protected:
    // The asserts need SetUp rather than the constructor, since a fatal assertion returns from its
    // function. If one fails here, the test body is not run.
    void SetUp() override {
        Start();
        ASSERT_TRUE(BeginGame());
        ASSERT_TRUE(ReachLine());
    }
    Controls::MorvanelBook& Book() { return Story().Book(); }
    const std::string& Transcript() { return Current::Game::GameState().LumoXml(); }
    bool CommandLineFocused() {
        return app_.GetHost().FocusedElement() == Story().InputControl().TBInput().get();
    }
    // Types a line and Enter wherever the keyboard is, as a reader who goes on typing under a dialog:
    // into the text box that has the focus, as bare keys anywhere else.
    void TypeBlind(const std::string& line) {
        // With nothing focused the cast gets null and yields null, so the line goes out as bare
        // keys. Letter key codes are the capitals' character codes (A is 65), so 'l' is sent as
        // 76.
        if (dynamic_cast<toolkit::TextBox*>(app_.GetHost().FocusedElement()))
            app_.TypeText(line);
        else
            for (const char c : line)
                app_.Key(std::toupper(static_cast<unsigned char>(c)));
        app_.Key(toolkit::Keys::Enter);
        Settle();
    }
};

// A dialog of a test's own over the book, made a layer by one call: a text box and a Cancel that
// closes it. Made once per book; found again by its name.
toolkit::Element& OwnDialog(Controls::MorvanelBook& book) {
    // A case's show and hide both call this function, so the second call has to find the first
    // call's panel instead of adding another.
    if (toolkit::Element* made = book.Content()->FindName("OwnDialog")) return *made;
    auto panel = std::make_shared<toolkit::Grid>();
    auto box = std::make_shared<toolkit::TextBox>();
    auto cancel = std::make_shared<toolkit::Button>();
    panel->SetName("OwnDialog");
    box->SetName("OwnBox");
    box->SetWidth(100);
    box->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    cancel->SetName("OwnCancel");
    cancel->SetWidth(60);
    cancel->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    // Holds a plain pointer because the panel owns the button: a shared pointer in the button's
    // own handler would form a cycle and keep both alive.
    cancel->Click += [panel = panel.get()] { panel->SetVisibility(toolkit::Visibility::Collapsed); };
    panel->Children().Add(box);
    panel->Children().Add(cancel);
    // The layer's second member names the button that Escape presses.
    panel->SetModal(toolkit::ModalLayer{{}, cancel, {}});
    panel->SetVisibility(toolkit::Visibility::Collapsed);
    // The book's tree keeps the panel alive after the local pointers go, so the returned reference
    // stays valid. Content that is not a Panel makes this cast throw std::bad_cast.
    dynamic_cast<toolkit::Panel&>(*book.Content()).Children().Add(panel);
    return *panel;
}

// One dialog and how to raise and close it. The name becomes the suffix of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct DialogCase {
    const char* name;
    std::function<void(Controls::MorvanelBook&)> show;
    std::function<void(Controls::MorvanelBook&)> hide;
};

class DialogKeysTest : public ModalityTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogKeysTest, NoKeyReachesTheCommandLineOrTheStoryWhileTheDialogIsUp) {
    const auto& c = GetParam();
    const int sheet = Book().FlipBook().CurrentSheetIndex();
    const auto entered = Story().InputControl().History().size();
    c.show(Book());
    // The dialog needs time to come up and take the focus before the blind typing starts.
    Settle(500);
    ASSERT_TRUE(Current::Game::IsDialogUp());
    TypeBlind("look");
    // The transcript is escaped markup, so the prompt sign before an echoed command is searched
    // for as "&gt;".
    EXPECT_THAT(Transcript(), Not(HasSubstr("&gt;look"))) << "the line never reached the story";
    EXPECT_EQ(Story().InputControl().History().size(), entered);
    app_.KeyDown(toolkit::Keys::Shift);
    app_.KeyDown(toolkit::Keys::Alt);
    app_.Key(toolkit::Keys::N); // Alt+Shift+N, the notes marker
    app_.KeyUp(toolkit::Keys::Alt);
    app_.KeyUp(toolkit::Keys::Shift);
    app_.Key(toolkit::Keys::PageUp);
    // Gives a leaked key time to show its effect; without the wait the checks below could pass too
    // early.
    Settle(500);
    EXPECT_THAT(Transcript(), Not(HasSubstr("&gt;*"))) << "no note went to the story";
    EXPECT_EQ(Book().FlipBook().CurrentSheetIndex(), sheet) << "the page keys stay with the dialog";

    c.hide(Book());
    Settle(500);
    EXPECT_TRUE(CommandLineFocused()) << "the command line takes the keyboard back";
    // The same word now has to arrive, which also proves that the pattern searched for above is
    // one the transcript would contain.
    Type("look");
    ASSERT_TRUE(ReachLine());
    EXPECT_THAT(Transcript(), HasSubstr("<paragraph>&gt;look</paragraph>"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryDialog, DialogKeysTest,
    ::testing::Values(
        DialogCase{"SaveGameQuestion", [](auto& b) { b.ConfirmSaveBeforeRestartDialog().Show(); },
                   [](auto& b) { b.ConfirmSaveBeforeRestartDialog().Hide(); }},
        DialogCase{"Quit", [](auto& b) { b.ConfirmQuitDialog().Show(); },
                   [](auto& b) { b.ConfirmQuitDialog().Hide(); }},
        DialogCase{"DeleteFile", [](auto& b) { b.ConfirmDeleteFileDialog().Show(); },
                   [](auto& b) { b.ConfirmDeleteFileDialog().Hide(); }},
        DialogCase{"Save", [](auto& b) { b.SaveGameDialog().Show(); },
                   [](auto& b) { b.SaveGameDialog().Hide(); }},
        DialogCase{"Restore", [](auto& b) { b.RestoreGameDialog().Show(); },
                   [](auto& b) { b.RestoreGameDialog().Hide(); }},
        DialogCase{"Settings", [](auto& b) { b.UserSettingsDialog().Show(); },
                   [](auto& b) { b.UserSettingsDialog().Hide(); }},
        DialogCase{"Notes", [](auto& b) { b.NotesDialog().SetVisibility(toolkit::Visibility::Visible); },
                   [](auto& b) { b.NotesDialog().SetVisibility(toolkit::Visibility::Collapsed); }},
        DialogCase{"OwnDialog", [](auto& b) { OwnDialog(b).SetVisibility(toolkit::Visibility::Visible); },
                   [](auto& b) { OwnDialog(b).SetVisibility(toolkit::Visibility::Collapsed); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModalityTest, ADialogOfOneSetModalCallKeepsTabAndEscapeToItself) {
    toolkit::Element& own = OwnDialog(Book());
    own.SetVisibility(toolkit::Visibility::Visible);
    Settle(500);
    const auto focused = [this] {
        const toolkit::Element* e = app_.GetHost().FocusedElement();
        return e ? e->Name() : "none";
    };
    EXPECT_EQ(focused(), "OwnBox") << "the dialog takes the focus when it comes";
    // Three Tabs from the text box go to Cancel, wrap round to the box and reach Cancel again, so
    // the wrap is tested and not just one step.
    for (const char* expected : {"OwnCancel", "OwnBox", "OwnCancel"}) {
        app_.Key(toolkit::Keys::Tab);
        EXPECT_EQ(focused(), expected) << "Tab stays in the dialog";
    }
    app_.Key(toolkit::Keys::Escape);
    Settle(500);
    EXPECT_FALSE(own.IsVisible()) << "Escape pressed its Cancel";
    EXPECT_TRUE(CommandLineFocused());
}

TEST_F(ModalityTest, KeysTypedWhileSaveRunsGoToTheTitleBoxInOrderAndNeverToTheLine) {
    // The reader types the title at once after "save", before the turn has run.
    app_.TypeKeys("save\nA7", toolkit::headless::HeadlessApp::Pace::Burst);
    Settle();
    ASSERT_TRUE(Book().SaveGameDialog().IsShown());
    EXPECT_EQ(Book().SaveGameDialog().TbTitle().Text(), "A7");
    // Typed once the dialog is up, this must land behind the two characters that were typed ahead:
    // "A7" becomes "A7b".
    app_.TypeKeys("b");
    EXPECT_EQ(Book().SaveGameDialog().TbTitle().Text(), "A7b");
    app_.Key(toolkit::Keys::Escape);
    Settle();
    ASSERT_TRUE(ReachLine());
    EXPECT_EQ(Story().InputControl().TBInput()->Text(), "") << "nothing typed for the title went to the line";
    EXPECT_FALSE(Story().Document().HasTypeAhead());
}

TEST_F(ModalityTest, NoAutomaticYesGoesToTheStoryWhileSaveGameIsAsked) {
    // The reader asks for a new game while the story still computes a turn: its next line request
    // comes with "Save Game?" up, unanswered.
    app_.TypeText("look");
    app_.Key(toolkit::Keys::Enter);
    // Called with no Settle after Enter, so the question is up before the turn's next line request
    // arrives. The Settle further down lets that request come.
    Book().RestartGameInit();
    ASSERT_TRUE(Book().ConfirmSaveBeforeRestartDialog().IsShown());
    Settle();
    EXPECT_TRUE(Book().ConfirmSaveBeforeRestartDialog().IsShown());
    // The closing tag limits the match to a command that ends in "yes" right after the prompt
    // sign, so a longer line starting with it does not count.
    EXPECT_THAT(Transcript(), Not(HasSubstr("&gt;yes</paragraph>")));
}

TEST_F(ModalityTest, PageUpDuringATurnTurnsThePage) {
    const int sheet = Book().FlipBook().CurrentSheetIndex();
    app_.TypeText("look");
    // Enter and PageUp straight from the page, before the dispatcher runs the story's turn.
    auto& host = app_.GetHost();
    // Keys go straight to the host here, with no time advanced between them, so PageUp arrives
    // while the turn is still waiting to run.
    host.OnKeyDown(toolkit::Keys::Enter, toolkit::ModifierNone);
    host.OnKeyUp(toolkit::Keys::Enter, toolkit::ModifierNone);
    auto* panel = Story().Document().Feeder().HostStackPanel();
    // The line counts as present only if the panel exists, holds the input control, and the
    // control is not standing aside. The test needs one of these to be false, or PageUp would be
    // tested at an ordinary command line.
    ASSERT_FALSE(panel && panel->Children().Contains(Story().InputControl()) &&
                 !Story().InputControl().IsStandingAside())
        << "the line has gone";
    host.OnKeyDown(toolkit::Keys::PageUp, toolkit::ModifierNone);
    host.OnKeyUp(toolkit::Keys::PageUp, toolkit::ModifierNone);
    // Much shorter than Settle's default of 3000 ms: the page has to turn promptly, and the turn
    // is given its full time only afterwards.
    app_.Advance(300);
    EXPECT_EQ(Book().FlipBook().CurrentSheetIndex(), sheet - 1);
    Settle();
    ASSERT_TRUE(ReachLine());
}

} // namespace
} // namespace Morvanel::UI::Testing
