#include "Controls/UserSettings/ColorPicker.h"
#include "Controls/UserSettings/ColorPickerButton.h"
#include "Controls/UserSettings/FontPicker.h"
#include "Controls/UserSettings/FontsPreview.h"
#include "Controls/UserSettings/UserSettingsForm.h"

#include "FormFixture.h"

#include "Helpers/NumberText.h"
#include "Helpers/Text.h"
#include "toolkit/core/Button.h"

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
    UserSettingsFormTest() {
        StoreDefaults();
        app.Show(form);
    }

    std::string SelectedText(toolkit::ComboBox& list) const {
        return list.SelectedItem() ? list.SelectedItem()->Text : std::string("(none)");
    }
    // Chooses as the player does, through the list's own selection.
    static void Choose(toolkit::ComboBox& list, std::string_view text) {
        for (std::size_t i = 0; i < list.Items().size(); ++i)
            if (list.Items()[i].Text == text) return list.OnUserSelect(static_cast<int>(i));
        FAIL() << "no entry " << text;
    }
    toolkit::TextBlock& PreviewLine(std::size_t row) {
        FontsPreview& preview = form->Preview();
        toolkit::TextBlock* lines[] = {&preview.TbHeadline(), &preview.TbText(),   &preview.TbInput(),
                                       &preview.TbHeader(),   &preview.TbFooter(), &preview.TbConversation()};
        return *lines[row];
    }
    void ShowForm() {
        form->Show();
        app.RunPending();
    }

    std::shared_ptr<UserSettingsForm> form = std::make_shared<UserSettingsForm>();
};

TEST_F(UserSettingsFormTest, OpensOnTheGameDefaultsAfterTheFirstStart) {
    EXPECT_FALSE(form->IsShown());
    ShowForm();
    EXPECT_TRUE(form->IsShown());
    const char* sizes[] = {"17", "13", "14", "14", "12", "10"};
    const char* titles[] = {"Headline", "Text", "Input", "Header", "Footer", "Conversation"};
    for (std::size_t i = 0; i < UserSettingsForm::RowCount; ++i) {
        FontPicker& row = form->Row(i);
        EXPECT_EQ(row.FontTitle(), titles[i]);
        EXPECT_EQ(SelectedText(row.FontFamilyList()), "Georgia") << titles[i];
        EXPECT_EQ(SelectedText(row.FontSizeList()), sizes[i]) << titles[i];
        EXPECT_EQ(SelectedText(row.FontStyleList()), "Normal") << titles[i];
    }
    EXPECT_EQ(form->Row(1).ColorButton().SelectedColor(), toolkit::Color::FromUInt(0xFF333333));
    EXPECT_EQ(form->PageColorButton().SelectedColor(), toolkit::Color::FromUInt(0x00000000));
    EXPECT_EQ(app.TextOf("DialogTitle"), "Settings");
}

TEST_F(UserSettingsFormTest, ListsOfferTheGamesFontsSizesAndStyles) {
    ShowForm();
    FontPicker& row = form->Row(0);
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
    const Case cases[] = {
        {"Bold and Italic", "|1|1"}, {"Italic", "|0|1"}, {"Bold", "|1|0"}, {"Normal", "|0|0"}};
    for (const Case& c : cases) {
        ShowForm();
        Choose(form->Row(0).FontStyleList(), c.Style);
        ClickOn(form->OKButton());
        EXPECT_TRUE(Stored("FontHeadline").ends_with(c.Flags)) << c.Style << ": " << Stored("FontHeadline");
    }
}

TEST_F(UserSettingsFormTest, SavingWritesAllSevenPreferencesAndAsksForARestart) {
    ShowForm();
    Choose(form->Row(2).FontFamilyList(), "Courier New");
    Choose(form->Row(2).FontSizeList(), "20");
    const int writesBefore = hostPage->PreferenceWrites();
    ClickOn(form->OKButton());
    EXPECT_EQ(hostPage->PreferenceWrites() - writesBefore, 7);
    EXPECT_EQ(Stored("FontInput"), "|Courier New|20|#FF000000|0|0");
    EXPECT_EQ(Stored("FontText"), "|Georgia|13|#FF333333|0|0");
    EXPECT_EQ(Stored("PageBgColor"), "#00000000");
    EXPECT_FALSE(form->IsShown());
    // The page has no "resetStory": the call fails and the player goes on.
    EXPECT_EQ(hostPage->ResetCalls, 1);

    hostPage->HasResetStory = true;
    ShowForm();
    ClickOn(form->OKButton());
    EXPECT_EQ(hostPage->ResetCalls, 2);
    // No restart flag: the cover waits for the player after the reload.
    EXPECT_EQ(Stored("RestartGame"), "");
}

TEST_F(UserSettingsFormTest, CancelStoresNothingAndTheNextShowReloadsThePreferences) {
    ShowForm();
    Choose(form->Row(0).FontSizeList(), "24");
    const int writesBefore = hostPage->PreferenceWrites();
    ClickOn(form->CloseButton());
    EXPECT_FALSE(form->IsShown());
    EXPECT_EQ(hostPage->PreferenceWrites(), writesBefore);
    EXPECT_EQ(hostPage->ResetCalls, 0);
    // Kept until the next Show.
    EXPECT_EQ(SelectedText(form->Row(0).FontSizeList()), "24");
    ShowForm();
    EXPECT_EQ(SelectedText(form->Row(0).FontSizeList()), "17");
}

// The game's hooks with defaults of their own.
class OwnDefaults : public StoryHandle {
public:
    FontDef UserSettingsDefaultFontFooter() override { return FontDef("Verdana", 9, "#FF112233", true); }
    std::string UserSettingsDefaultPageBackgroundColor() override { return "#40FFFFFF"; }
};

TEST_F(UserSettingsFormTest, ClearSettingsShowsTheGamesDefaultsWithoutStoring) {
    Preferences::SetFontFooter(FontDef("Tahoma", 20, "#FF00FF00", false));
    Preferences::SetPageBackgroundColor("#FF123456");
    Current::Game::StoryHandle = std::make_shared<OwnDefaults>();
    ShowForm();
    EXPECT_EQ(SelectedText(form->Row(4).FontFamilyList()), "Tahoma");
    const int writesBefore = hostPage->PreferenceWrites();
    ClickOn(form->ResetButton());
    EXPECT_TRUE(form->IsShown());
    FontPicker& footer = form->Row(4);
    EXPECT_EQ(SelectedText(footer.FontFamilyList()), "Verdana");
    EXPECT_EQ(SelectedText(footer.FontSizeList()), "9");
    EXPECT_EQ(SelectedText(footer.FontStyleList()), "Italic");
    EXPECT_EQ(footer.GetFontDef().Color, "#FF112233");
    EXPECT_EQ(form->PageColorButton().SelectedColor(), toolkit::Color::FromUInt(0x40FFFFFF));
    EXPECT_EQ(form->Preview().PageColorizer().Background()->SolidColor, toolkit::Color::FromUInt(0x40FFFFFF));
    EXPECT_EQ(form->Preview().TbFooter().Font().Family, "Verdana");
    EXPECT_EQ(hostPage->PreferenceWrites(), writesBefore);

    ClickOn(form->CloseButton());
    ShowForm();
    EXPECT_EQ(SelectedText(footer.FontFamilyList()), "Tahoma");
    EXPECT_EQ(form->PageColorButton().SelectedColor(), toolkit::Color::FromUInt(0xFF123456));
}

TEST_F(UserSettingsFormTest, ClearSettingsWithoutGameHooksUsesThePlainDefaults) {
    Current::Game::StoryHandle.reset();
    ShowForm();
    Choose(form->Row(0).FontSizeList(), "8");
    ClickOn(form->ResetButton());
    EXPECT_EQ(SelectedText(form->Row(0).FontSizeList()), "17");
}

TEST_F(UserSettingsFormTest, ChangingASizeRedrawsThatRowsPreviewLine) {
    ShowForm();
    std::vector<double> before;
    for (std::size_t i = 0; i < UserSettingsForm::RowCount; ++i)
        before.push_back(PreviewLine(i).Font().Size);
    EXPECT_EQ(before, (std::vector<double>{17, 13, 14, 14, 12, 10}));
    Choose(form->Row(3).FontSizeList(), "22");
    for (std::size_t i = 0; i < UserSettingsForm::RowCount; ++i)
        EXPECT_EQ(PreviewLine(i).Font().Size, i == 3 ? 22 : before[i]) << i;
}

TEST_F(UserSettingsFormTest, PreviewFollowsFamilyStyleAndColour) {
    ShowForm();
    Choose(form->Row(1).FontFamilyList(), "Verdana");
    Choose(form->Row(1).FontStyleList(), "Bold and Italic");
    toolkit::TextBlock& text = PreviewLine(1);
    EXPECT_EQ(text.Font().Family, "Verdana");
    EXPECT_TRUE(text.Font().Bold);
    EXPECT_TRUE(text.Font().Italic);
    EXPECT_EQ(text.Foreground()->SolidColor, toolkit::Color::FromUInt(0xFF333333));
    // Back to Normal: neither the bold nor the italic of the earlier choice stays.
    Choose(form->Row(1).FontStyleList(), "Normal");
    EXPECT_FALSE(text.Font().Bold);
    EXPECT_FALSE(text.Font().Italic);
}

TEST_F(UserSettingsFormTest, PageColourTintsThePreviewThroughThePicker) {
    ShowForm();
    ClickOn(form->PageColorButton().Swatch());
    ColorPicker& picker = form->ColorPickerPopup();
    ASSERT_EQ(UserSettingsForm::ColorPicker(), &picker);
    EXPECT_TRUE(picker.IsVisible());
    EXPECT_EQ(picker.HexText(), "#00000000");
    picker.Opacity().SetValue(128);
    ClickOn(picker.OKButton());
    EXPECT_FALSE(picker.IsVisible());
    EXPECT_EQ(form->Preview().PageColorizer().Background()->SolidColor, toolkit::Color::FromUInt(0x80FF0000));
    ClickOn(form->OKButton());
    EXPECT_EQ(Stored("PageBgColor"), "#80FF0000");
}

TEST_F(UserSettingsFormTest, RowSwatchOpensThePickerForThatRow) {
    ShowForm();
    ClickOn(form->Row(5).ColorButton().Swatch());
    ColorPicker& picker = form->ColorPickerPopup();
    EXPECT_TRUE(picker.IsVisible());
    picker.Opacity().SetValue(255);
    const toolkit::Rect bar = toolkit::headless::HeadlessApp::SurfaceBounds(picker.HueMonitor());
    app.Click({bar.X + 10, bar.Y + 120});
    ClickOn(picker.OKButton());
    EXPECT_EQ(form->Row(5).GetFontDef().Color, "#FF0000FF");
    EXPECT_EQ(form->Preview().TbConversation().Foreground()->SolidColor,
              toolkit::Color::FromUInt(0xFF0000FF));
    EXPECT_EQ(form->Row(4).GetFontDef().Color, "#FF000000");
}

TEST_F(UserSettingsFormTest, PickerLeftOpenIsStillOpenAtTheNextShow) {
    ShowForm();
    ClickOn(form->Row(0).ColorButton().Swatch());
    ClickOn(form->CloseButton());
    ShowForm();
    EXPECT_TRUE(form->ColorPickerPopup().IsVisible());
}

TEST_F(UserSettingsFormTest, FamilyOrSizeNotOfferedKeepsTheSelectionOrTakesTheFirstEntry) {
    Preferences::SetFontHeadline(FontDef("Comic Sans", 6.5, "#FF000000", false));
    ShowForm();
    EXPECT_EQ(SelectedText(form->Row(0).FontFamilyList()), "Arial");
    EXPECT_EQ(SelectedText(form->Row(0).FontSizeList()), "7");
    Choose(form->Row(0).FontFamilyList(), "Tahoma");
    Choose(form->Row(0).FontSizeList(), "15");
    ShowForm();
    EXPECT_EQ(SelectedText(form->Row(0).FontFamilyList()), "Tahoma");
    EXPECT_EQ(SelectedText(form->Row(0).FontSizeList()), "15");
    ClickOn(form->OKButton());
    EXPECT_EQ(Stored("FontHeadline"), "|Tahoma|15|#FF000000|0|0");
}

TEST_F(UserSettingsFormTest, CommandLineLeavesTheFocusToTheFormWhileItIsShown) {
    ShowForm();
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
    ClickOn(form->CloseButton());
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
}

TEST_F(UserSettingsFormTest, RowsAndPreviewFitInsideThePanel) {
    ShowForm();
    const toolkit::Rect panel = app.BoundsOf("ListFilesContent");
    const toolkit::Rect dialog = app.BoundsOf("LayoutRoot");
    EXPECT_EQ(dialog.Width, 640);
    EXPECT_EQ(dialog.Height, 520);
    for (const char* name : {"FPHeadline", "FPConversation", "FPPreview", "CpbBgColor"}) {
        const toolkit::Rect r = app.BoundsOf(name);
        EXPECT_GE(r.Y, panel.Y) << name;
        EXPECT_LE(r.Y + r.Height, panel.Y + panel.Height) << name;
        EXPECT_LE(r.X + r.Width, panel.X + panel.Width) << name;
    }
    const toolkit::Rect ok = toolkit::headless::HeadlessApp::SurfaceBounds(form->OKButton());
    const toolkit::Rect reset = toolkit::headless::HeadlessApp::SurfaceBounds(form->ResetButton());
    EXPECT_EQ(ok.Width, 200);
    EXPECT_EQ(reset.X + reset.Width + 218, dialog.X + dialog.Width);
    EXPECT_EQ(ok.X + ok.Width + 8, dialog.X + dialog.Width);
}

TEST_F(UserSettingsFormTest, SelectionChangesBeforeTheFirstLoadDoNotRedrawThePreview) {
    FontPicker picker;
    picker.Populate();
    int updates = 0;
    const auto token = UserSettingsForm::UpdatePreview += [&](toolkit::Element&) { ++updates; };
    picker.FontSizeList().OnUserSelect(3);
    EXPECT_EQ(updates, 0);
    picker.SetFontDef(FontDef("Georgia", 12, "", false));
    picker.FontSizeList().OnUserSelect(3);
    EXPECT_EQ(updates, 1);
    UserSettingsForm::UpdatePreview -= token;
    // An empty colour text is opaque black.
    EXPECT_EQ(picker.GetFontDef().Color, "#FF000000");
}

} // namespace
} // namespace Morvanel::UI::Controls::UserSettings
