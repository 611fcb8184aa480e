/*
 * Fills in and submits the survey form by clicks and typed text in a headless app, then checks the
 * stored preference, the page limit, the focus flag and the number of turns asked for. Showing the
 * form loads it, so a test sets LogEnabled and any stored record before ShowForm. The cases cover
 * the collapsed form, complete, refused and corrected submissions, the pre-filled start and the
 * layout.
 */
#include "Controls/Demographic/Enter.h"
#include "Controls/Demographic/User.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "Current/tests/PackageFixture.h"
#include "Storage/Settings.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls::Demographic {
namespace {

using Current::User;

class EnterTest : public Current::PackageFixture {
protected:
    // The form as the book places it, and the turns it asks for.
    void ShowForm() {
        // Every call makes a new form that takes the old one's place, while turns_ goes on
        // counting across forms.
        form_ = std::make_shared<Enter>();
        form_->SetHeight(300);
        form_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        form_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        form_->SetMargin({80, 60, 0, 10});
        form_->Submitted += [this](Enter&) { ++turns_; };
        app_.Show(form_);
    }
    void ClickOn(const toolkit::Element& element) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(element);
        app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
    }
    // The click comes first because it gives the box the focus that the typed text goes to.
    void Type(toolkit::TextBox& box, std::string_view text) {
        ClickOn(box);
        app_.TypeText(text);
    }
    // The defaults are complete except for the gender, so a case names just the gender and the one
    // answer it wants to be different.
    struct Answers {
        bool Male = false, Female = false;
        const char* Age = "30";
        const char* School = "Lamp School";
        const char* City = "Harbour Town";
        const char* State = "Vell";
    };
    // With neither flag set no gender button is clicked, which leaves the form's own state, empty
    // or pre-filled, in place.
    void Fill(const Answers& a) {
        if (a.Male) ClickOn(form_->GndrMale());
        if (a.Female) ClickOn(form_->GndrFemale());
        Type(form_->TxtAge(), a.Age);
        Type(form_->TxtSchool(), a.School);
        Type(form_->TxtCity(), a.City);
        Type(form_->TxtState(), a.State);
    }
    void Submit() { ClickOn(form_->BtnSubmit()); }
    // Looks at visibility as well as the text, because a new submission hides the message first
    // and clears its text only on success.
    bool Refused() {
        return app_.IsShown("TxtMessage") && app_.TextOf("TxtMessage") == "Please enter all fields.";
    }

    toolkit::headless::HeadlessApp app_{{900, 650}};
    std::shared_ptr<Enter> form_;
    int turns_ = 0;
};

TEST_F(EnterTest, WithoutLogEnabledItCollapsesAndReadsNothing) {
    Settings::LogEnabled = false;
    // A complete record is stored on purpose: the empty answers below then show that it was not
    // read, not that there was nothing to read.
    Storage::Settings::Set("Demographic", "M|41|a|b|c");
    ShowForm();
    EXPECT_FALSE(form_->IsVisible());
    EXPECT_EQ(User::Gender(), "");
    EXPECT_TRUE(form_->TxtAge().Text().empty());
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
    EXPECT_EQ(Current::Game::MaxPageIndex, -1);
}

TEST_F(EnterTest, CompleteSubmissionStoresTheRecordAndUnlocksTheBook) {
    ShowForm();
    EXPECT_TRUE(form_->IsVisible());
    EXPECT_FALSE(app_.IsShown("TxtMessage"));
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
    // The three answers are treated differently: the age is stored as a number, so its blanks
    // vanish; the city keeps its blanks; the school loses its vertical bar.
    Fill({.Male = true, .Age = " 30 ", .School = "North|School", .City = " Port Ansel ", .State = "Vell"});
    Submit();
    EXPECT_FALSE(app_.IsShown("TxtMessage"));
    EXPECT_EQ(Storage::Settings::Get("Demographic"), "M|30| Port Ansel |Vell|NorthSchool");
    EXPECT_EQ(Current::Game::MaxPageIndex, 3);
    EXPECT_EQ(turns_, 1);
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
    // The form does not hide itself.
    EXPECT_TRUE(form_->IsVisible());
}

TEST_F(EnterTest, IncompleteOrUnreadableSubmissionsAreRefused) {
    struct Case {
        const char* What;
        Answers Given;
    };
    // Apart from the first, every case has a gender, so the one odd answer is the reason for the
    // refusal. The "3O" ends in a letter, and 2147483648 is one more than the largest 32-bit int.
    const Case cases[] = {
        {"no gender", {}},
        {"empty age", {.Female = true, .Age = ""}},
        {"age with letters", {.Female = true, .Age = "3O"}},
        {"age with a fraction", {.Female = true, .Age = "30.5"}},
        {"age beyond 32 bits", {.Female = true, .Age = "2147483648"}},
        {"sign alone", {.Female = true, .Age = "-"}},
        {"two signs", {.Female = true, .Age = "+-5"}},
        {"city of blanks", {.Female = true, .City = "   "}},
        {"city of no-break spaces", {.Female = true, .City = "\u00A0\u00A0"}},
        {"school of Unicode blanks", {.Female = true, .School = "\u2003\u3000\u200B"}},
        {"empty school", {.Female = true, .School = ""}},
        {"empty state", {.Female = true, .State = ""}},
    };
    // The cases share the preference, the page limit and the turn count. Since a refusal changes
    // none of them, each form starts empty and the checks can expect the same values every time.
    for (const Case& c : cases) {
        ShowForm();
        Fill(c.Given);
        Submit();
        EXPECT_TRUE(Refused()) << c.What;
        EXPECT_EQ(Storage::Settings::Get("Demographic"), "") << c.What;
        EXPECT_EQ(Current::Game::MaxPageIndex, -1) << c.What;
        EXPECT_EQ(turns_, 0) << c.What;
    }
}

TEST_F(EnterTest, ZeroNegativeAndSignedAgesAreAccepted) {
    struct Case {
        const char* Typed;
        const char* Stored;
    };
    // The prefix runs to the bar after the age, so it covers the whole number: "F|12|" would not
    // match a stored 120. The plus sign and the blanks do not survive the conversion to a number.
    const Case cases[] = {
        {"0", "F|0|"}, {"-7", "F|-7|"}, {"+12", "F|12|"}, {"\t2147483647 ", "F|2147483647|"}};
    // From the second case on the form starts pre-filled with the record of the case before, so
    // the typed age has to replace the old one for the prefix to match.
    for (const Case& c : cases) {
        ShowForm();
        Fill({.Female = true, .Age = c.Typed});
        Submit();
        EXPECT_FALSE(Refused()) << c.Typed;
        EXPECT_TRUE(Storage::Settings::Get("Demographic").starts_with(c.Stored)) << c.Typed;
    }
}

TEST_F(EnterTest, ACorrectedSubmissionGoesThrough) {
    ShowForm();
    Fill({});
    Submit();
    ASSERT_TRUE(Refused());
    // Only the missing gender is added; the record below shows that the answers typed before the
    // refusal are still in the fields.
    ClickOn(form_->GndrFemale());
    Submit();
    EXPECT_FALSE(app_.IsShown("TxtMessage"));
    EXPECT_EQ(Storage::Settings::Get("Demographic"), "F|30|Harbour Town|Vell|Lamp School");
    EXPECT_EQ(turns_, 1);
}

TEST_F(EnterTest, TheNextStartPrefillsTheForm) {
    Storage::Settings::Set("Demographic", "M|41|Harbour Town|Vell|Lamp School");
    ShowForm();
    EXPECT_TRUE(form_->GndrMale().IsChecked());
    EXPECT_FALSE(form_->GndrFemale().IsChecked());
    EXPECT_EQ(form_->TxtAge().Text(), "41");
    EXPECT_EQ(form_->TxtCity().Text(), "Harbour Town");
    EXPECT_EQ(form_->TxtState().Text(), "Vell");
    EXPECT_EQ(form_->TxtSchool().Text(), "Lamp School");
    // Still locked until it is submitted.
    EXPECT_EQ(Current::Game::MaxPageIndex, -1);
    // Nothing is touched before this: the pre-filled answers alone make a complete submission.
    Submit();
    EXPECT_EQ(turns_, 1);
}

TEST_F(EnterTest, AnyOtherGenderCodeChecksFemaleAndFourPiecesStartEmpty) {
    Storage::Settings::Set("Demographic", "X|41|a|b|c");
    ShowForm();
    EXPECT_TRUE(form_->GndrFemale().IsChecked());
    // Four parts are not a record, so the new form stays empty, even though User still holds the
    // answers loaded for the first form.
    Storage::Settings::Set("Demographic", "M|41|a|b");
    ShowForm();
    EXPECT_FALSE(form_->GndrMale().IsChecked());
    EXPECT_TRUE(form_->TxtAge().Text().empty());
}

TEST_F(EnterTest, FieldsFitTheFormsPlaceBesideTheFrontPage) {
    ShowForm();
    const toolkit::Rect root = app_.BoundsOf("LayoutRoot");
    EXPECT_EQ(root.X, 80);
    EXPECT_EQ(root.Width, 170);
    const toolkit::Rect button = app_.BoundsOf("BtnSubmit");
    // The form starts at 60 and is 300 high, so the button's lower edge may reach 360 at most;
    // beyond that it would be out of the form's area.
    EXPECT_LE(button.Y + button.Height, 60 + 300);
    EXPECT_EQ(app_.BoundsOf("TxtAge").Width, 30);
}

} // namespace
} // namespace Morvanel::UI::Controls::Demographic
