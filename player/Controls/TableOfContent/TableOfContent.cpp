/*
 * Builds the contents page once, in the constructor: a centred column holding a title, a spacer
 * and the entries, shown in the order of the AddEntry calls. Each wired button turns its click
 * into a TableOfContentAction event, and whoever subscribes carries the action out. Entries that
 * need a running story are also kept in storyEntries_, through which Refresh switches them.
 * Nothing here watches Current::Game::IsStoryRunning, so Refresh has to be called again after that
 * flag changes.
 */
#include "TableOfContent.h"

#include "Current/Game.h"
#include "Current/Settings.h"

#include <stdexcept>

namespace Morvanel::UI::Controls {

TableOfContent::TableOfContent()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), contentList_(std::make_shared<toolkit::StackPanel>()) {
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetBackground(toolkit::SolidBrush({0, 255, 255, 255}));
    layoutRoot_->SetWidth(Settings::BookPageInnerContentWidth);
    layoutRoot_->SetHeight(Settings::BookPageInnerContentHeight);
    contentList_->SetName("ContentList");
    contentList_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    contentList_->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    layoutRoot_->Children().Add(contentList_);
    SetContent(layoutRoot_);

    auto title = std::make_shared<toolkit::TextBlock>();
    title->SetName("TitleText");
    title->SetHeight(30);
    title->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    title->SetTextAlignment(toolkit::TextAlignment::Center);
    Current::Font::ApplyFont(Current::Font::FontType::Header, *title);
    title->SetFontSize(24);
    title->SetText("- Table of Contents -");
    contentList_->Children().Add(title);
    auto spacer = std::make_shared<toolkit::TextBlock>();
    spacer->SetWidth(10);
    spacer->SetHeight(20);
    spacer->SetText(" ");
    contentList_->Children().Add(spacer);

    // The optional entries appear when their key word occurs anywhere in TOCs (case-sensitive).
    AddEntry("BtnIntroduction", "Introduction", EntryState::Enabled, "Introduction", Action::Introduction);
    AddEntry("BtnStartNewGame", "Start a New Game", EntryState::Enabled, nullptr, Action::StartNewGame);
    storyEntries_.push_back(
        AddEntry("BtnMap", "Review The Game Map", EntryState::Disabled, "Map", Action::Map));
    storyEntries_.push_back(
        AddEntry("BtnRestoreGame", "Load A Saved Game", EntryState::Disabled, nullptr, Action::RestoreGame));
    storyEntries_.push_back(
        AddEntry("BtnSaveGame", "Save The Current Game", EntryState::Disabled, nullptr, Action::SaveGame));
    storyEntries_.push_back(AddEntry("BtnHints", "Get Hints", EntryState::Disabled, "Hints", Action::Hints));
    // Help and Credits get no action, so no click handler is attached, and they stay out of
    // storyEntries_, so Refresh leaves them disabled.
    AddEntry("BtnHelp", "Get Help", EntryState::Disabled, "Help", std::nullopt);
    AddEntry("BtnCredits", "Credits", EntryState::Disabled, "Credits", std::nullopt);
    storyEntries_.push_back(
        AddEntry("BtnContinueGame", "Continue Game", EntryState::Disabled, nullptr, Action::ContinueGame));
    AddEntry("BtnSettings", "Settings", EntryState::Enabled, "Settings", Action::Settings);
    AddEntry("BtnQuit", "Quit", EntryState::Enabled, "Quit", Action::Quit);
    // Brings the story entries, all created disabled, in line with a story that may already be
    // running when the page is built.
    Refresh();
}

// A null keyWord keeps the entry visible whatever TOCs holds. With TOCs "Map Quit", Map and Quit
// show while Hints is collapsed; a collapsed entry is still added, so Refresh can go on switching
// it.
std::shared_ptr<TextButton> TableOfContent::AddEntry(const char* name, const char* caption, EntryState state,
                                                     const char* keyWord, std::optional<Action> action) {
    auto button = std::make_shared<TextButton>();
    button->SetName(name);
    button->SetText(caption);
    button->SetMargin({0, 0, 0, 10});
    button->SetEnabled(state == EntryState::Enabled);
    if (keyWord && Settings::TOCs.find(keyWord) == std::string::npos)
        button->SetVisibility(toolkit::Visibility::Collapsed);
    if (action)
        button->Click += [this, action](TextButton&) {
            if (!TableOfContentAction.Empty()) TableOfContentAction.Raise(*this, {*action});
        };
    contentList_->Children().Add(button);
    return button;
}

// An unknown name throws std::out_of_range. A name that belongs to something other than a
// TextButton fails the reference cast with std::bad_cast.
TextButton& TableOfContent::Entry(const char* name) {
    auto* e = contentList_->FindName(name);
    if (!e) throw std::out_of_range(name);
    return dynamic_cast<TextButton&>(*e);
}

void TableOfContent::Refresh() {
    for (const auto& entry : storyEntries_)
        entry->SetEnabled(Current::Game::IsStoryRunning);
}

} // namespace Morvanel::UI::Controls
