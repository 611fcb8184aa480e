/*
 * Takes the settings form from Show to OK, Cancel or Clear Settings and checks its lists, preview,
 * stored preferences and keyboard focus. Show loads the preferences into six font rows and a page
 * colour. A choice in a row redraws the preview without storing anything; OK then writes what
 * changed and calls the page's resetStory, while Cancel writes nothing. The swatches open the
 * form's one ColorPicker, which hands its colour back on OK. Tests that need other preferences or
 * game hooks set them before ShowForm, because that is when the form reads the preferences.
 */
#include "Controls/UserSettings/ColorPicker.h"
#include "Controls/UserSettings/ColorPickerButton.h"
#include "Controls/UserSettings/FontPicker.h"
#include "Controls/UserSettings/FontsPreview.h"
#include "Controls/UserSettings/UserSettingsForm.h"

#include "FormFixture.h"

#include "Helpers/NumberText.h"
#include "Helpers/Text.h"
#include "toolkit/core/Button.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/core/ModalLayers.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls::UserSettings {
namespace {

using Preferences = ::Morvanel::UI::UserSettings;
using FontDef = Preferences::FontDef;

// Rows in the form's order, with their preference keys.
constexpr const char* kKeys[] = {"FontHeadline", "FontText",   "FontInput",
                                 "FontHeader",   "FontFooter", "FontConversation"};

class UserSettingsFormTest : public FormFixture {
protected:
    // form_ is built by its member initialiser, before this body runs, so the defaults are stored
    // after the form exists but before it first reads them. app_.Show puts the form on the surface
    // without opening it: IsShown stays false until ShowForm.
    UserSettingsFormTest() {
        StoreDefaults();
        app_.Show(form_);
    }

    std::string SelectedText(toolkit::ComboBox& list) const {
        // A list without a selection gives a readable text, so a comparison fails instead of
        // reading through a null item.
        return list.SelectedItem() ? list.SelectedItem()->Text : std::string("(none)");
    }
    // Chooses as the player does, through the list's own selection.
    static void Choose(toolkit::ComboBox& list, std::string_view text) {
        // OnUserSelect counts as a change by the reader, which loading a value does not, and OK
        // stores rows by that difference. FAIL leaves this helper but not the calling test, whose
        // later checks still run after a missing entry.
        for (std::size_t i = 0; i < list.Items().size(); ++i)
            if (list.Items()[i].Text == text) return list.OnUserSelect(static_cast<int>(i));
        FAIL() << "no entry " << text;
    }
    toolkit::TextBlock& PreviewLine(std::size_t row) {
        FontsPreview& preview = form_->Preview();
        // The order must match the form's rows, from 0 for Headline to 5 for Conversation, since
        // callers use one index for both. The index is not checked and must stay below 6.
        toolkit::TextBlock* lines[] = {&preview.TbHeadline(), &preview.TbText(),   &preview.TbInput(),
                                       &preview.TbHeader(),   &preview.TbFooter(), &preview.TbConversation()};
        return *lines[row];
    }
    void ShowForm() {
        form_->Show();
        app_.RunPending();
    }

    std::shared_ptr<UserSettingsForm> form_ = std::make_shared<UserSettingsForm>();
};

TEST_F(UserSettingsFormTest, OpensOnTheGameDefaultsAfterTheFirstStart) {
    EXPECT_FALSE(form_->IsShown());
    ShowForm();
    EXPECT_TRUE(form_->IsShown());
    const char* sizes[] = {"17", "13", "14", "14", "12", "10"};
    const char* titles[] = {"Headline", "Text", "Input", "Header", "Footer", "Conversation"};
    for (std::size_t i = 0; i < UserSettingsForm::RowCount; ++i) {
        FontPicker& row = form_->Row(i);
        EXPECT_EQ(row.FontTitle(), titles[i]);
        EXPECT_EQ(SelectedText(row.FontFamilyList()), "Georgia") << titles[i];
        EXPECT_EQ(SelectedText(row.FontSizeList()), sizes[i]) << titles[i];
        EXPECT_EQ(SelectedText(row.FontStyleList()), "Normal") << titles[i];
    }
    EXPECT_EQ(form_->Row(1).ColorButton().SelectedColor(), toolkit::Color::FromUInt(0xFF333333));
    // Alpha comes first in the number: the page colour starts fully transparent, while the grey of
    // the Text row is opaque.
    EXPECT_EQ(form_->PageColorButton().SelectedColor(), toolkit::Color::FromUInt(0x00000000));
    EXPECT_EQ(app_.TextOf("DialogTitle"), "Settings");
}

TEST_F(UserSettingsFormTest, ListsOfferTheGamesFontsSizesAndStyles) {
    ShowForm();
    FontPicker& row = form_->Row(0);
    std::vector<std::string> families, sizes, styles;
    for (const auto& item : row.FontFamilyList().Items())
        families.push_back(item.Text);
    for (const auto& item : row.FontSizeList().Items())
        sizes.push_back(item.Text);
    for (const auto& item : row.FontStyleList().Items())
        styles.push_back(item.Text + "=" + item.Value);
    EXPECT_EQ(families,
              (std::vector<std::string>{"Arial", "Arial Black", "Courier New", "Georgia", "Palatino Linotype",
                                        "Tahoma", "Times New Roman", "Trebuchet MS", "Verdana"}));
    // Sizes 7 to 24 make 24 - 7 + 1 = 18 entries. ASSERT ends the test on a wrong count, so front
    // and back are not called on an empty vector.
    ASSERT_EQ(sizes.size(), 18u);
    EXPECT_EQ(sizes.front(), "7");
    EXPECT_EQ(sizes.back(), "24");
    EXPECT_EQ(styles,
              (std::vector<std::string>{"Normal=Normal", "Bold=B", "Italic=I", "Bold and Italic=BI"}));
    // Filled once, however often the form is shown.
    ShowForm();
    EXPECT_EQ(row.FontSizeList().Items().size(), 18u);
}

TEST_F(UserSettingsFormTest, StylesAreStoredAsTheTwoFlags) {
    struct Case {
        const char* Style;
        const char* Flags;
    };
    // A stored font reads |family|size|colour|bold|italic, so the last two fields are the flags.
    // With Normal last, saving has to turn the |1|0 of Bold back into |0|0; placed first, it would
    // merely match the stored default.
    const Case cases[] = {
        {"Bold and Italic", "|1|1"}, {"Italic", "|0|1"}, {"Bold", "|1|0"}, {"Normal", "|0|0"}};
    for (const Case& c : cases) {
        ShowForm();
        Choose(form_->Row(0).FontStyleList(), c.Style);
        ClickOn(form_->OKButton());
        EXPECT_TRUE(Stored("FontHeadline").ends_with(c.Flags)) << c.Style << ": " << Stored("FontHeadline");
    }
}

// Only the row the reader changed is stored; the others keep what is stored.
TEST_F(UserSettingsFormTest, SavingStoresTheChangedRowsAndAsksForARestart) {
    ShowForm();
    Choose(form_->Row(2).FontFamilyList(), "Courier New");
    Choose(form_->Row(2).FontSizeList(), "20");
    // The counter covers everything since the page object was made, so the difference is taken.
    // Family and size of a row are stored in one text: two choices, one write.
    const int writesBefore = hostPage_->PreferenceWrites();
    ClickOn(form_->OKButton());
    EXPECT_EQ(hostPage_->PreferenceWrites() - writesBefore, 1);
    EXPECT_EQ(Stored("FontInput"), "|Courier New|20|#FF000000|0|0");
    EXPECT_EQ(Stored("FontText"), "|Georgia|13|#FF333333|0|0");
    EXPECT_EQ(Stored("PageBgColor"), "#00000000");
    EXPECT_FALSE(form_->IsShown());
    // The page has no "resetStory": the call fails and the player goes on.
    EXPECT_EQ(hostPage_->ResetCalls, 1);

    // Now the function exists and nothing has been changed, yet OK calls it all the same.
    hostPage_->HasResetStory = true;
    ShowForm();
    ClickOn(form_->OKButton());
    EXPECT_EQ(hostPage_->ResetCalls, 2);
    // No restart flag: the cover waits for the player after the reload.
    EXPECT_EQ(Stored("RestartGame"), "");
}

TEST_F(UserSettingsFormTest, CancelStoresNothingAndTheNextShowReloadsThePreferences) {
    ShowForm();
    Choose(form_->Row(0).FontSizeList(), "24");
    const int writesBefore = hostPage_->PreferenceWrites();
    ClickOn(form_->CloseButton());
    EXPECT_FALSE(form_->IsShown());
    EXPECT_EQ(hostPage_->PreferenceWrites(), writesBefore);
    EXPECT_EQ(hostPage_->ResetCalls, 0);
    // Kept until the next Show.
    EXPECT_EQ(SelectedText(form_->Row(0).FontSizeList()), "24");
    ShowForm();
    EXPECT_EQ(SelectedText(form_->Row(0).FontSizeList()), "17");
}

// The game's hooks with defaults of their own.
class OwnDefaults : public StoryHandle {
public:
    // The fourth argument is the italic flag; the test below expects the style list to show Italic
    // for it.
    FontDef UserSettingsDefaultFontFooter() override { return FontDef("Verdana", 9, "#FF112233", true); }
    std::string UserSettingsDefaultPageBackgroundColor() override { return "#40FFFFFF"; }
};

TEST_F(UserSettingsFormTest, ClearSettingsShowsTheGamesDefaultsWithoutStoring) {
    // The stored footer and page colour differ from the hooks' values in every field checked
    // below, so the checks can tell which source is on show.
    Preferences::SetFontFooter(FontDef("Tahoma", 20, "#FF00FF00", false));
    Preferences::SetPageBackgroundColor("#FF123456");
    Current::Game::StoryHandle = std::make_shared<OwnDefaults>();
    ShowForm();
    EXPECT_EQ(SelectedText(form_->Row(4).FontFamilyList()), "Tahoma");
    const int writesBefore = hostPage_->PreferenceWrites();
    ClickOn(form_->ResetButton());
    EXPECT_TRUE(form_->IsShown());
    FontPicker& footer = form_->Row(4);
    EXPECT_EQ(SelectedText(footer.FontFamilyList()), "Verdana");
    EXPECT_EQ(SelectedText(footer.FontSizeList()), "9");
    EXPECT_EQ(SelectedText(footer.FontStyleList()), "Italic");
    EXPECT_EQ(footer.GetFontDef().Color, "#FF112233");
    EXPECT_EQ(form_->PageColorButton().SelectedColor(), toolkit::Color::FromUInt(0x40FFFFFF));
    EXPECT_EQ(form_->Preview().PageColorizer().Background()->SolidColor,
              toolkit::Color::FromUInt(0x40FFFFFF));
    EXPECT_EQ(form_->Preview().TbFooter().Font().Family, "Verdana");
    EXPECT_EQ(hostPage_->PreferenceWrites(), writesBefore);

    // Cancel drops the defaults on show, and the next Show reads the stored values again.
    ClickOn(form_->CloseButton());
    ShowForm();
    EXPECT_EQ(SelectedText(footer.FontFamilyList()), "Tahoma");
    EXPECT_EQ(form_->PageColorButton().SelectedColor(), toolkit::Color::FromUInt(0xFF123456));
}

// "Clear Settings" is the reader's choice of every default: saving then stores all seven, also those
// that were stored already; a damaged stored value, shown as the default, is stored over too.
TEST_F(UserSettingsFormTest, SavingAfterClearSettingsStoresEveryDefault) {
    Preferences::SetFontFooter(FontDef("Tahoma", 20, "#FF00FF00", false));
    ShowForm();
    ClickOn(form_->ResetButton());
    const int writesBefore = hostPage_->PreferenceWrites();
    ClickOn(form_->OKButton());
    // The six rows and the page colour make seven. Rows that already hold their default are
    // written too, so the number does not depend on what was stored.
    EXPECT_EQ(hostPage_->PreferenceWrites() - writesBefore, 7);
    EXPECT_EQ(Stored("FontFooter"), "|Georgia|12|#FF000000|0|0");

    // Size 0 goes straight into the settings store, past the Preferences setters. Show puts the
    // default 14 in its place, and OK writes that although the reader chose nothing, while the
    // footer stays as the previous save left it.
    Storage::Settings::Set("FontHeader", "|Georgia|0|#FF000000|0|0");
    ShowForm();
    ClickOn(form_->OKButton());
    EXPECT_EQ(Stored("FontHeader"), "|Georgia|14|#FF000000|0|0");
    EXPECT_EQ(Stored("FontFooter"), "|Georgia|12|#FF000000|0|0");
}

TEST_F(UserSettingsFormTest, ClearSettingsWithoutGameHooksUsesThePlainDefaults) {
    // Without a StoryHandle object both Show and Clear Settings have to work; the plain default
    // headline size is 17, the same as the one stored at the first start.
    Current::Game::StoryHandle.reset();
    ShowForm();
    Choose(form_->Row(0).FontSizeList(), "8");
    ClickOn(form_->ResetButton());
    EXPECT_EQ(SelectedText(form_->Row(0).FontSizeList()), "17");
}

TEST_F(UserSettingsFormTest, ChangingASizeRedrawsThatRowsPreviewLine) {
    ShowForm();
    std::vector<double> before;
    for (std::size_t i = 0; i < UserSettingsForm::RowCount; ++i)
        before.push_back(PreviewLine(i).Font().Size);
    EXPECT_EQ(before, (std::vector<double>{17, 13, 14, 14, 12, 10}));
    Choose(form_->Row(3).FontSizeList(), "22");
    // Row 3 is Header. The other five lines are compared with their earlier sizes, so a redraw
    // that mixes up the rows fails.
    for (std::size_t i = 0; i < UserSettingsForm::RowCount; ++i)
        EXPECT_EQ(PreviewLine(i).Font().Size, i == 3 ? 22 : before[i]) << i;
}

TEST_F(UserSettingsFormTest, PreviewFollowsFamilyStyleAndColour) {
    ShowForm();
    Choose(form_->Row(1).FontFamilyList(), "Verdana");
    Choose(form_->Row(1).FontStyleList(), "Bold and Italic");
    toolkit::TextBlock& text = PreviewLine(1);
    EXPECT_EQ(text.Font().Family, "Verdana");
    EXPECT_TRUE(text.Font().Bold);
    EXPECT_TRUE(text.Font().Italic);
    // No colour was chosen here: this is the loaded default of the Text row, which has to survive
    // the redraws for family and style.
    EXPECT_EQ(text.Foreground()->SolidColor, toolkit::Color::FromUInt(0xFF333333));
    // Back to Normal: neither the bold nor the italic of the earlier choice stays.
    Choose(form_->Row(1).FontStyleList(), "Normal");
    EXPECT_FALSE(text.Font().Bold);
    EXPECT_FALSE(text.Font().Italic);
}

TEST_F(UserSettingsFormTest, PageColourTintsThePreviewThroughThePicker) {
    ShowForm();
    ClickOn(form_->PageColorButton().Swatch());
    ColorPicker& picker = form_->ColorPickerPopup();
    ASSERT_EQ(UserSettingsForm::ColorPicker(), &picker);
    EXPECT_TRUE(picker.IsVisible());
    EXPECT_EQ(picker.HexText(), "#00000000");
    // The transparent black is only shown. Moving the slider computes a colour from the picker's
    // own hue and point, still at their starting red, with alpha 128 = 0x80, so the result is
    // 80FF0000 and not 80000000.
    picker.Opacity().SetValue(128);
    ClickOn(picker.OKButton());
    EXPECT_FALSE(picker.IsVisible());
    EXPECT_EQ(form_->Preview().PageColorizer().Background()->SolidColor,
              toolkit::Color::FromUInt(0x80FF0000));
    ClickOn(form_->OKButton());
    EXPECT_EQ(Stored("PageBgColor"), "#80FF0000");
}

TEST_F(UserSettingsFormTest, RowSwatchOpensThePickerForThatRow) {
    ShowForm();
    ClickOn(form_->Row(5).ColorButton().Swatch());
    ColorPicker& picker = form_->ColorPickerPopup();
    EXPECT_TRUE(picker.IsVisible());
    picker.Opacity().SetValue(255);
    const toolkit::Rect bar = toolkit::headless::HeadlessApp::SurfaceBounds(picker.HueMonitor());
    // The bar spreads 360 degrees over 180 pixels, so 120 is hue 240. The picker's point is still
    // at full saturation and brightness, which makes this pure blue and not the row's black.
    app_.Click({bar.X + 10, bar.Y + 120});
    ClickOn(picker.OKButton());
    EXPECT_EQ(form_->Row(5).GetFontDef().Color, "#FF0000FF");
    EXPECT_EQ(form_->Preview().TbConversation().Foreground()->SolidColor,
              toolkit::Color::FromUInt(0xFF0000FF));
    // The neighbouring row keeps its black: OK wrote to the swatch that opened the picker.
    EXPECT_EQ(form_->Row(4).GetFontDef().Color, "#FF000000");
}

TEST_F(UserSettingsFormTest, PickerLeftOpenIsStillOpenAtTheNextShow) {
    ShowForm();
    ClickOn(form_->Row(0).ColorButton().Swatch());
    ClickOn(form_->CloseButton());
    ShowForm();
    // Closing the form does not close the picker, which keeps its own visible state.
    EXPECT_TRUE(form_->ColorPickerPopup().IsVisible());
}

TEST_F(UserSettingsFormTest, FamilyOrSizeNotOfferedKeepsTheSelectionOrTakesTheFirstEntry) {
    // Neither the family nor 13.5 is in the lists, and nothing is selected yet, so both lists take
    // their first entry: Arial and 7.
    Preferences::SetFontHeadline(FontDef("Comic Sans", 13.5, "#FF000000", false));
    ShowForm();
    EXPECT_EQ(SelectedText(form_->Row(0).FontFamilyList()), "Arial");
    EXPECT_EQ(SelectedText(form_->Row(0).FontSizeList()), "7");
    Choose(form_->Row(0).FontFamilyList(), "Tahoma");
    Choose(form_->Row(0).FontSizeList(), "15");
    // This loads Comic Sans and 13.5 again. They still match no entry, so the lists keep Tahoma
    // and 15, but the choices made before this Show no longer count as changes and OK leaves the
    // stored row alone.
    ShowForm();
    EXPECT_EQ(SelectedText(form_->Row(0).FontFamilyList()), "Tahoma");
    EXPECT_EQ(SelectedText(form_->Row(0).FontSizeList()), "15");
    ClickOn(form_->OKButton());
    // Only shown in this showing, not changed: what is stored stays.
    EXPECT_EQ(Stored("FontHeadline"), "|Comic Sans|13.5|#FF000000|0|0");
    ShowForm();
    // One changed size stores the whole row as the lists show it, so the kept Tahoma replaces the
    // stored family as well.
    Choose(form_->Row(0).FontSizeList(), "16");
    ClickOn(form_->OKButton());
    EXPECT_EQ(Stored("FontHeadline"), "|Tahoma|16|#FF000000|0|0");
}

TEST_F(UserSettingsFormTest, CommandLineLeavesTheFocusToTheFormWhileItIsShown) {
    ShowForm();
    // Show has to clear this static flag and closing has to set it again, or the command line
    // would not get the focus back.
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
    ClickOn(form_->CloseButton());
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
}

TEST_F(UserSettingsFormTest, RowsAndPreviewFitInsideThePanel) {
    ShowForm();
    const toolkit::Rect panel = app_.BoundsOf("ListFilesContent");
    const toolkit::Rect dialog = app_.BoundsOf("LayoutRoot");
    EXPECT_EQ(dialog.Width, 640);
    EXPECT_EQ(dialog.Height, 520);
    for (const char* name : {"FPHeadline", "FPConversation", "FPPreview", "CpbBgColor"}) {
        const toolkit::Rect r = app_.BoundsOf(name);
        EXPECT_GE(r.Y, panel.Y) << name;
        EXPECT_LE(r.Y + r.Height, panel.Y + panel.Height) << name;
        EXPECT_LE(r.X + r.Width, panel.X + panel.Width) << name;
    }
    const toolkit::Rect ok = toolkit::headless::HeadlessApp::SurfaceBounds(form_->OKButton());
    const toolkit::Rect reset = toolkit::headless::HeadlessApp::SurfaceBounds(form_->ResetButton());
    EXPECT_EQ(ok.Width, 200);
    // OK is 200 wide and ends 8 before the dialog's edge. A gap of 10 then puts the right edge of
    // the reset button at 200 + 8 + 10 = 218.
    EXPECT_EQ(reset.X + reset.Width + 218, dialog.X + dialog.Width);
    EXPECT_EQ(ok.X + ok.Width + 8, dialog.X + dialog.Width);
}

TEST_F(UserSettingsFormTest, TabWalksTheRowsThenThePageSwatchThenTheButtonsInReadingOrder) {
    ShowForm();
    // Holds the expected stops: six rows of four and four more make 28.
    std::vector<const toolkit::Element*> order;
    for (std::size_t i = 0; i < UserSettingsForm::RowCount; ++i) {
        FontPicker& row = form_->Row(i);
        // The lists and the swatch have different types; the explicit element type turns their
        // addresses into one pointer type.
        for (const toolkit::Element* e : std::initializer_list<const toolkit::Element*>{
                 &row.FontFamilyList(), &row.FontSizeList(), &row.FontStyleList(), &row.ColorButton()})
            order.push_back(e);
    }
    for (const toolkit::Element* e : std::initializer_list<const toolkit::Element*>{
             &form_->PageColorButton(), &form_->CloseButton(), &form_->ResetButton(), &form_->OKButton()})
        order.push_back(e);
    EXPECT_EQ(app_.GetHost().FocusedElement(), order.front()) << "the form's first list takes the focus";
    // The first entry has the focus already, so i = 1 expects the second. The last pass, i = 28,
    // gives index 0 and checks that Tab wraps round to the first list.
    for (std::size_t i = 1; i <= order.size(); ++i) {
        app_.Key(toolkit::Keys::Tab);
        EXPECT_EQ(app_.GetHost().FocusedElement(), order[i % order.size()]) << "tab stop " << i;
    }
    // From the first list, going backwards crosses the same wrap and lands on the last entry.
    app_.Key(toolkit::Keys::Tab, toolkit::ModifierShift);
    EXPECT_EQ(app_.GetHost().FocusedElement(), &form_->OKButton());
    app_.Key(toolkit::Keys::Escape);
    EXPECT_FALSE(form_->IsShown()) << "Escape is Cancel";
}

TEST_F(UserSettingsFormTest, TheOpenPickerHoldsTheKeysAndGivesTheFocusBackToItsSwatch) {
    ShowForm();
    ColorPickerButton& swatch = form_->Row(3).ColorButton();
    ASSERT_TRUE(swatch.Focus());
    app_.Key(toolkit::Keys::Enter);
    ColorPicker& picker = form_->ColorPickerPopup();
    ASSERT_TRUE(picker.IsVisible()) << "Enter on a swatch opens the picker";
    EXPECT_EQ(app_.GetHost().FocusedElement(), &picker.OKButton());
    // Four Tabs are one more than the opacity slider, Cancel and OK, so the focus runs past the
    // end of these stops and still has to stay inside the picker.
    for (int i = 0; i < 4; ++i) {
        app_.Key(toolkit::Keys::Tab);
        EXPECT_TRUE(toolkit::ModalLayers::Contains(picker, app_.GetHost().FocusedElement())) << i;
    }
    // A direct request is refused as well: keeping Tab inside the picker would not be enough to
    // hold the focus there.
    EXPECT_FALSE(form_->Row(0).FontSizeList().Focus()) << "no list under the picker takes the focus";
    // Both the picker and the form close on Escape, so the key must reach the picker alone while
    // it is open.
    app_.Key(toolkit::Keys::Escape);
    EXPECT_FALSE(picker.IsVisible());
    EXPECT_TRUE(form_->IsShown()) << "Escape closed the picker alone";
    EXPECT_EQ(app_.GetHost().FocusedElement(), &swatch);
}

TEST_F(UserSettingsFormTest, SelectionChangesBeforeTheFirstLoadDoNotRedrawThePreview) {
    // A row on its own, without a form. Populate fills its lists, but a selection raises no update
    // until SetFontDef has loaded a font.
    FontPicker picker;
    picker.Populate();
    int updates = 0;
    const auto token = UserSettingsForm::UpdatePreview += [&](toolkit::Element&) { ++updates; };
    picker.FontSizeList().OnUserSelect(3);
    EXPECT_EQ(updates, 0);
    // Sizes start at 7, so 12 is entry 5 and choosing entry 3, size 10, is a change again. The
    // count of 1 comes from that choice; loading the font adds nothing.
    picker.SetFontDef(FontDef("Georgia", 12, "", false));
    picker.FontSizeList().OnUserSelect(3);
    EXPECT_EQ(updates, 1);
    // The lambda refers to the local counter, so it has to leave the static event before the test
    // returns.
    UserSettingsForm::UpdatePreview -= token;
    // An empty colour text is opaque black.
    EXPECT_EQ(picker.GetFontDef().Color, "#FF000000");
}

} // namespace
} // namespace Morvanel::UI::Controls::UserSettings
