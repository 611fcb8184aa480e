/*
 * Keeps the running game's shared values and passes changes on to the book through its link. The
 * book must be registered before a theme or non-empty hints are set, otherwise those calls throw.
 */
#include "Current/Game.h"

#include "Current/Settings.h"

#include "toolkit/core/Host.h"

#include <stdexcept>

namespace Morvanel::UI::Current {

void Game::SetMorvanelBook(Controls::MorvanelBook* book, BookLink* link) {
    s_book = book;
    s_link = link;
}

BookLink& Game::Book() {
    if (!s_link) throw std::logic_error("Game.MorvanelBook is not set: the book control does not exist yet");
    return *s_link;
}

bool Game::IsDialogUp() {
    const toolkit::Host* host = toolkit::Host::TryCurrent();
    return host && host->ActiveModalLayer();
}

void Game::SetThemeID(std::string themeId) {
    // Stored before the book is asked, so the new value stays even if Book() throws.
    s_themeId = std::move(themeId);
    if (Settings::PagingMechanism == Settings::PagingMechanismType::StaticPageCreateBackPages)
        Book().SetStoryAidPageArt(s_themeId);
    else
        Book().AddPageArtPage(s_themeId);
}

void Game::SetHints(std::string hints) {
    s_hints = std::move(hints);
    if (!s_hints.empty()) Book().AddHints(s_hints);
}

// Going back to false re-arms the event, so the next true raises it again.
void Game::SetIsStoryReady(bool ready) {
    if (!ready) {
        s_isStoryReady = false;
        return;
    }
    if (s_isStoryReady) return;
    // Set before raising, so a handler that sets it to true again does not raise the event a
    // second time.
    s_isStoryReady = true;
    StoryReady.Raise(s_book);
}

void Game::Reset() {
    StoryHandle.reset();
    GameFileName.clear();
    s_book = nullptr;
    s_link = nullptr;
    LeftPageIndex = 0;
    RightPageIndex = 0;
    MaxPageIndex = -1;
    Location.clear();
    Chapter.clear();
    StoryTitle.clear();
    s_themeId.clear();
    s_hints.clear();
    GameMode = GameModes::Story;
    s_isStoryReady = false;
    StoryReady.Clear();
    IsStoryRunning = false;
    LastCommand.clear();
    IsStoryChanged = false;
    IsScrollLimitEnabled = true;
    IsInputFocusActive = true;
}

} // namespace Morvanel::UI::Current
