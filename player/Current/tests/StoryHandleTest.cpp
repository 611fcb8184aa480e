/*
 * Checks StoryHandle, which supplies a game's default fonts and page colour and turns its menu
 * actions into book calls. UserSettingsInit stores a default where no choice is stored yet, fills
 * the font registry from the stored fonts and writes the page colour last. Tests of the remaining
 * actions create a FakeBook first, since the actions reach the book through Game, and compare its
 * log.
 */
#include "Current/StoryHandle.h"

#include "Current/tests/FakeBook.h"
#include "Current/tests/PackageFixture.h"
#include "Helpers/tests/MessageBoxCapture.h"

#include <gmock/gmock.h>

namespace Morvanel::UI {
namespace {

using Current::Font;
using Current::Game;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StoryHandleTest : public Current::PackageFixture {
protected:
    StoryHandle handle_;
    Helpers::MessageBoxCapture messages_;
};

TEST_F(StoryHandleTest, FirstRunWritesEveryDefaultThenThePageColour) {
    handle_.UserSettingsInit();
    // The fields are source, family, size, colour, bold and italic; the empty source leaves the
    // leading bar.
    EXPECT_EQ(Storage::Settings::Get("FontHeadline"), "|Georgia|17|#FF000000|0|0");
    EXPECT_EQ(Storage::Settings::Get("FontText"), "|Georgia|13|#FF333333|0|0");
    EXPECT_EQ(Storage::Settings::Get("FontInput"), "|Georgia|14|#FF000000|0|0");
    EXPECT_EQ(Storage::Settings::Get("FontHeader"), "|Georgia|14|#FF000000|0|0");
    EXPECT_EQ(Storage::Settings::Get("FontFooter"), "|Georgia|12|#FF000000|0|0");
    EXPECT_EQ(Storage::Settings::Get("FontConversation"), "|Georgia|10|#FF000000|0|0");
    EXPECT_EQ(Storage::Settings::Get("PageBgColor"), "#00000000");
    // The page colour is the last pair written: after the registry's role keys.
    const std::string file = storage_->Item("VEA_VellamoreSettings").value_or("");
    // A # ends each pair in the store, so the one inside the colour is written as &23;. The role
    // key before it holds only source, family and size.
    EXPECT_TRUE(file.ends_with("ConversationFontDef=|Georgia|10#PageBgColor=&23;00000000#")) << file;
    EXPECT_EQ(Font::Main().FontSize, 13);
    EXPECT_EQ(Font::Main().Color->SolidColor, (toolkit::Color{0xFF, 0x33, 0x33, 0x33}));
    // There is no separate preference for this role: it is the text font with italic switched on.
    EXPECT_EQ(Font::MainItalic().Italic, true);
    EXPECT_THAT(messages_.Texts, IsEmpty());
}

TEST_F(StoryHandleTest, StoredChoicesStand) {
    Storage::Settings::Set("FontText", "|Verdana|24|#FF00FF00|1|0");
    Storage::Settings::Set("PageBgColor", "#FFEEDDCC");
    // Both keys already have values, so no default replaces them, and the registry gets Verdana in
    // bold, not Georgia.
    handle_.UserSettingsInit();
    EXPECT_EQ(Storage::Settings::Get("FontText"), "|Verdana|24|#FF00FF00|1|0");
    EXPECT_EQ(Storage::Settings::Get("PageBgColor"), "#FFEEDDCC");
    EXPECT_EQ(Font::Main().FontFamilyName, "Verdana");
    EXPECT_EQ(Font::Main().Bold, true);
}

TEST_F(StoryHandleTest, ParseInputPassesTheLineOn) {
    // The transcript text arrives already escaped and must come back unchanged; escaping it again
    // would show the entity to the player.
    const StoryHandle::ParseInputArgs args = handle_.ParseInput({"look", "&gt;look", true});
    EXPECT_EQ(args.Input, "look");
    EXPECT_EQ(args.TranscriptText, "&gt;look");
    EXPECT_TRUE(args.ContinueWithInput);
}

TEST_F(StoryHandleTest, PlainTocSelectMovesNothing) {
    Current::FakeBook book;
    // GoToItem and IsItemHandled keep their start values, so the item number alone neither moves
    // the book nor makes the result true.
    for (int item = 0; item <= 9; ++item) {
        StoryHandle::TocArgs args;
        args.TocItem = static_cast<TableOfContentAction>(item);
        EXPECT_FALSE(handle_.TocSelect(args));
    }
    EXPECT_THAT(book.Calls, IsEmpty());
}

TEST_F(StoryHandleTest, TocSelectGoesToTheMiscPages) {
    Current::FakeBook book;
    StoryHandle::TocArgs args;
    // GoToItem is what moves the book. GoDirectly then picks the way: its start value gives GoTo,
    // and false gives FlipTo.
    args.GoToItem = true;
    args.IsItemHandled = true;
    EXPECT_TRUE(handle_.TocSelect(args));
    args.GoDirectly = false;
    handle_.TocSelect(args);
    EXPECT_THAT(book.Calls, ElementsAre("GoTo MiscPageLeft", "FlipTo MiscPageLeft"));
}

TEST_F(StoryHandleTest, ActionsAreOneBookCallEach) {
    Current::FakeBook book;
    handle_.RestartGame();
    handle_.QuitGame();
    handle_.ShowManual();
    handle_.ShowHints();
    handle_.GoToMiscPages();
    EXPECT_THAT(book.Calls, ElementsAre("RestartGameInit", "QuitGameInit", "ShowManual", "ShowHints",
                                        "GoTo MiscPageLeft"));
}

TEST_F(StoryHandleTest, ControlsGoToTheirMiscPage) {
    Current::FakeBook book;
    static int left = 0;
    static int right = 0;
    StoryHandle::TocArgs args;
    // These addresses only identify the two pages and are never followed.
    args.LeftPage = reinterpret_cast<Controls::MorvanelBookPage*>(&left);
    args.RightPage = reinterpret_cast<Controls::MorvanelBookPage*>(&right);
    // FakeBook tells left from right by this pointer, so it has to be set before controls are
    // added. The null elements do no harm because FakeBook ignores them.
    book.LeftPage = args.LeftPage;
    args.RightPageControlsAdd(nullptr);
    args.LeftPageControlsAdd(nullptr);
    EXPECT_THAT(book.Calls, ElementsAre("AddToPage right", "AddToPage left"));
}

// A game's own defaults replace the plain ones.
class GameHooks final : public StoryHandle {
public:
    UserSettings::FontDef UserSettingsDefaultFontText() override {
        // The fourth value is italic, so the stored text ends in 0|1, not bold but italic.
        return {"Times New Roman", 15, "#FF111111", true};
    }
    std::string UserSettingsDefaultPageBackgroundColor() override { return "#FFF9EAD6"; }
};

TEST_F(StoryHandleTest, OverriddenDefaultsAreUsed) {
    GameHooks hooks;
    // The defaults are fetched through virtual methods, so an override reaches both the preference
    // store and the registry.
    hooks.UserSettingsInit();
    EXPECT_EQ(Storage::Settings::Get("FontText"), "|Times New Roman|15|#FF111111|0|1");
    EXPECT_EQ(Storage::Settings::Get("PageBgColor"), "#FFF9EAD6");
    EXPECT_EQ(Font::Main().Italic, true);
}

} // namespace
} // namespace Morvanel::UI
