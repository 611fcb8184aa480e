/*
 * Gives the game hooks their default behaviour: input passes through unchanged, a contents choice
 * turns to the miscellaneous pages on request, and empty preferences are filled with built-in
 * values. Running picks the instance to talk to, so a game's overrides take effect through virtual
 * calls. UserSettingsInit reads each preference back, writes a default where it finds a gap and
 * loads the font registry once the fonts are complete. The page actions all go through
 * Current::Game::Book().
 */
#include "Current/StoryHandle.h"

#include "Current/Game.h"

#include <stdexcept>

namespace Morvanel::UI {

namespace {

constexpr std::string_view kMiscPageLeft = "MiscPageLeft";

void AddToPage(Controls::MorvanelBookPage* page, toolkit::ElementPtr element) {
    // Both page pointers start as null in TocArgs, so a hook that adds content to an unfilled
    // choice gets a clear exception instead of a null dereference.
    if (!page) throw std::logic_error("TocArgs: the miscellaneous page is not set");
    Current::Game::Book().AddToPage(*page, std::move(element));
}

} // namespace

void StoryHandle::TocArgs::LeftPageControlsAdd(toolkit::ElementPtr element) const {
    AddToPage(LeftPage, std::move(element));
}

void StoryHandle::TocArgs::RightPageControlsAdd(toolkit::ElementPtr element) const {
    AddToPage(RightPage, std::move(element));
}

std::shared_ptr<StoryHandle> StoryHandle::Running() {
    if (Current::Game::StoryHandle) return Current::Game::StoryHandle;
    // Each call without a game makes a new object, so nothing kept in the fallback lasts from one
    // call to the next.
    return std::make_shared<StoryHandle>();
}

StoryHandle::ParseInputArgs StoryHandle::ParseInput(ParseInputArgs args) {
    return args;
}

bool StoryHandle::TocSelect(TocArgs& args) {
    // GoToItem decides whether a page is turned at all; GoDirectly, true by default, only picks
    // GoTo over FlipTo. Turning the page does not mark the choice handled: the result is
    // IsItemHandled as it came in.
    if (args.GoToItem && args.GoDirectly)
        Current::Game::Book().GoTo(kMiscPageLeft);
    else if (args.GoToItem)
        Current::Game::Book().FlipTo(kMiscPageLeft);
    return args.IsItemHandled;
}

void StoryHandle::UserSettingsInit() {
    // The defaults fill gaps only: while the store cannot be read they serve this run alone, so the
    // reader's stored choices are still there once it can.
    constexpr UserSettings::Kind Default = UserSettings::Kind::Default;
    // An empty family is the mark of a gap. A stored "||13" therefore counts as one too, while a
    // damaged text reads as the default and, as that names a family, is not overwritten here.
    if (UserSettings::FontHeadline().FontFamily.empty())
        UserSettings::SetFontHeadline(UserSettingsDefaultFontHeadline(), Default);
    if (UserSettings::FontText().FontFamily.empty())
        UserSettings::SetFontText(UserSettingsDefaultFontText(), Default);
    if (UserSettings::FontInput().FontFamily.empty())
        UserSettings::SetFontInput(UserSettingsDefaultFontInput(), Default);
    if (UserSettings::FontHeader().FontFamily.empty())
        UserSettings::SetFontHeader(UserSettingsDefaultFontHeader(), Default);
    if (UserSettings::FontFooter().FontFamily.empty())
        UserSettings::SetFontFooter(UserSettingsDefaultFontFooter(), Default);
    if (UserSettings::FontConversation().FontFamily.empty())
        UserSettings::SetFontConversation(UserSettingsDefaultFontConversation(), Default);
    // SetFonts reads the preferences through the same getters, so it must follow the six fills;
    // earlier, a first start would register fonts without a family and with size 0.
    UserSettings::SetFonts();
    if (UserSettings::PageBackgroundColor().empty())
        UserSettings::SetPageBackgroundColor(UserSettingsDefaultPageBackgroundColor(), Default);
}

// Source stays empty and bold stays off. An override should keep the size from 7 to 24, or the
// stored default is taken as damaged when it is read back.
UserSettings::FontDef StoryHandle::UserSettingsDefaultFontHeadline() {
    return {"Georgia", 17, "#FF000000", false};
}
UserSettings::FontDef StoryHandle::UserSettingsDefaultFontText() {
    return {"Georgia", 13, "#FF333333", false};
}
UserSettings::FontDef StoryHandle::UserSettingsDefaultFontInput() {
    return {"Georgia", 14, "#FF000000", false};
}
UserSettings::FontDef StoryHandle::UserSettingsDefaultFontHeader() {
    return {"Georgia", 14, "#FF000000", false};
}
UserSettings::FontDef StoryHandle::UserSettingsDefaultFontFooter() {
    return {"Georgia", 12, "#FF000000", false};
}
UserSettings::FontDef StoryHandle::UserSettingsDefaultFontConversation() {
    return {"Georgia", 10, "#FF000000", false};
}
std::string StoryHandle::UserSettingsDefaultPageBackgroundColor() {
    return "#00000000";
}

void StoryHandle::RestartGame() {
    Current::Game::Book().RestartGameInit();
}
void StoryHandle::QuitGame() {
    Current::Game::Book().QuitGameInit();
}
void StoryHandle::ShowManual() {
    Current::Game::Book().ShowManual();
}
void StoryHandle::ShowHints() {
    Current::Game::Book().ShowStoryAidHints();
}
void StoryHandle::GoToMiscPages() {
    Current::Game::Book().GoTo(kMiscPageLeft);
}

} // namespace Morvanel::UI
