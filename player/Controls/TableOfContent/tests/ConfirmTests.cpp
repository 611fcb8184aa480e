#include "Controls/TableOfContent/Confirm.h"

#include "TocFixture.h"

#include <vector>

namespace TocTests {
namespace {

using Controls::Confirm;

class ConfirmTest : public TocFixture {
protected:
    void SetUp() override {
        TocFixture::SetUp();
        confirm = std::make_shared<Confirm>();
        confirm->SetTitle("Save Game?");
        confirm->SetMessage("Do you want to save the current game before restarting?");
        confirm->SetOKText("Yes");
        confirm->SetCancelText("No");
        confirm->ConfirmAnswer += [this](Confirm& sender, const Confirm::ConfirmAnswerEventArgs& a) {
            answers.push_back({a.IsAnswerOK, sender.IsShown(), Current::Game::IsInputFocusActive});
        };
        app.Show(confirm);
        app.RunPending();
    }
    struct Answer {
        bool ok, shownWhenTold, focusWhenTold;
    };

    std::shared_ptr<Confirm> confirm;
    std::vector<Answer> answers;
};

TEST_F(ConfirmTest, StartsCollapsedWithTheOwnersTexts) {
    EXPECT_FALSE(confirm->IsShown());
    confirm->Show();
    app.RunPending();
    EXPECT_EQ(app.TextOf("DialogTitle"), "Save Game?");
    EXPECT_EQ(app.TextOf("TxtMessage"), "Do you want to save the current game before restarting?");
    EXPECT_EQ(confirm->OKButton().CaptionBlock()->Text(), "Yes");
    EXPECT_EQ(confirm->CancelButton().CaptionBlock()->Text(), "No");
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
}

TEST_F(ConfirmTest, EitherButtonHidesThePanelBeforeTheAnswerArrives) {
    for (const bool ok : {true, false}) {
        answers.clear();
        confirm->Show();
        app.RunPending();
        ClickOn(ok ? "BtnOK" : "BtnCancel");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].ok, ok);
        EXPECT_FALSE(answers[0].shownWhenTold);
        EXPECT_TRUE(answers[0].focusWhenTold);
        EXPECT_FALSE(confirm->IsShown());
    }
}

TEST_F(ConfirmTest, AnEmptyCancelCaptionCollapsesTheCancelButton) {
    confirm->SetCancelText("");
    EXPECT_FALSE(confirm->CancelButton().IsVisible());
    confirm->SetCancelText("Cancel");
    EXPECT_TRUE(confirm->CancelButton().IsVisible());
}

} // namespace
} // namespace TocTests
