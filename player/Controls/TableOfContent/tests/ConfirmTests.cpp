/*
 * Drives a real Confirm dialog in the headless app, by mouse and by keyboard, and checks what its
 * owner is told and when. The fixture fills in the texts, subscribes to ConfirmAnswer and puts the
 * dialog on screen still collapsed, so a test has to call Show and run the pending work before it
 * can click or type. Answers pile up in answers_, which the loops clear before each round.
 */
#include "Controls/TableOfContent/Confirm.h"

#include "TocFixture.h"

#include "toolkit/core/KeyCodes.h"

#include <cstdlib>
#include <vector>

namespace TocTests {
namespace {

using Controls::Confirm;

class ConfirmTest : public TocFixture {
protected:
    void SetUp() override {
        TocFixture::SetUp();
        confirm_ = std::make_shared<Confirm>();
        confirm_->SetTitle("Save Game?");
        confirm_->SetMessage("Do you want to save the current game before restarting?");
        confirm_->SetOKText("Yes");
        confirm_->SetCancelText("No");
        // The dialog's state is sampled inside the handler, because a check made after the click
        // could not tell whether the panel closed before or after the answer was sent.
        confirm_->ConfirmAnswer += [this](Confirm& sender, const Confirm::ConfirmAnswerEventArgs& a) {
            answers_.push_back({a.IsAnswerOK, sender.IsShown(), Current::Game::IsInputFocusActive});
        };
        app_.Show(confirm_);
        app_.RunPending();
    }
    struct Answer {
        bool ok, shownWhenTold, focusWhenTold;
    };

    std::shared_ptr<Confirm> confirm_;
    std::vector<Answer> answers_;
};

TEST_F(ConfirmTest, StartsCollapsedWithTheOwnersTexts) {
    EXPECT_FALSE(confirm_->IsShown());
    confirm_->Show();
    app_.RunPending();
    EXPECT_EQ(app_.TextOf("DialogTitle"), "Save Game?");
    EXPECT_EQ(app_.TextOf("TxtMessage"), "Do you want to save the current game before restarting?");
    EXPECT_EQ(confirm_->OKButton().CaptionBlock()->Text(), "Yes");
    EXPECT_EQ(confirm_->CancelButton().CaptionBlock()->Text(), "No");
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
}

TEST_F(ConfirmTest, EitherButtonHidesThePanelBeforeTheAnswerArrives) {
    for (const bool ok : {true, false}) {
        answers_.clear();
        confirm_->Show();
        app_.RunPending();
        ClickOn(ok ? "BtnOK" : "BtnCancel");
        ASSERT_EQ(answers_.size(), 1u);
        EXPECT_EQ(answers_[0].ok, ok);
        EXPECT_FALSE(answers_[0].shownWhenTold);
        EXPECT_TRUE(answers_[0].focusWhenTold);
        EXPECT_FALSE(confirm_->IsShown());
    }
}

TEST_F(ConfirmTest, AnsweredByKeysAloneOnceTheReaderIsOnAButton) {
    // Tab goes to Cancel, on the left, then OK; a line typed on under the question answers nothing.
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<bool> answers;
    };
    // A negative code means the key is pressed with Shift. No button has the focus at first, so
    // Enter and Space answer nothing; one Tab reaches Cancel (false), two reach OK (true), and
    // Shift+Tab goes straight to OK.
    const Case cases[] = {
        {"Enter", {toolkit::Keys::N, toolkit::Keys::Enter}, {}},
        {"Space", {toolkit::Keys::Space}, {}},
        {"Escape", {toolkit::Keys::Escape}, {false}},
        {"Tab then Enter", {toolkit::Keys::Tab, toolkit::Keys::Enter}, {false}},
        {"Tab twice then Space", {toolkit::Keys::Tab, toolkit::Keys::Tab, toolkit::Keys::Space}, {true}},
        {"Shift+Tab then Enter", {-toolkit::Keys::Tab, toolkit::Keys::Enter}, {true}},
    };
    for (const Case& c : cases) {
        answers_.clear();
        confirm_->Show();
        app_.RunPending();
        for (const int key : c.keys)
            app_.Key(std::abs(key), key < 0 ? toolkit::ModifierShift : toolkit::ModifierNone);
        std::vector<bool> answers;
        for (const Answer& a : answers_)
            answers.push_back(a.ok);
        EXPECT_EQ(answers, c.answers) << c.name;
        // The panel stays up exactly in the cases that expect no answer.
        EXPECT_EQ(confirm_->IsShown(), c.answers.empty()) << c.name;
        // Closes the dialog where the keys left it open, so that the next case begins with a fresh
        // Show.
        confirm_->Hide();
    }
    // Where its Cancel goes ahead ("No" to saving before a restart), Escape answers nothing.
    confirm_->SetEscapeKey(Confirm::EscapeKey::AnswersNothing);
    confirm_->Show();
    app_.RunPending();
    // The last case of the loop left an answer behind, which would make the check below fail.
    answers_.clear();
    app_.Key(toolkit::Keys::Escape);
    EXPECT_TRUE(answers_.empty());
    EXPECT_TRUE(confirm_->IsShown());
}

TEST_F(ConfirmTest, AnEmptyCancelCaptionCollapsesTheCancelButton) {
    confirm_->SetCancelText("");
    EXPECT_FALSE(confirm_->CancelButton().IsVisible());
    confirm_->SetCancelText("Cancel");
    EXPECT_TRUE(confirm_->CancelButton().IsVisible());
}

} // namespace
} // namespace TocTests
