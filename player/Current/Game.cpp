#include "Current/Game.h"

#include "Current/Settings.h"

#include <stdexcept>

namespace Morvanel::UI::Current {

void Game::SetMorvanelBook(Controls::MorvanelBook* book, BookLink* link) {
    book_ = book;
    link_ = link;
}

BookLink& Game::Book() {
    if (!link_) throw std::logic_error("Game.MorvanelBook is not set: the book control does not exist yet");
    return *link_;
}

void Game::SetThemeID(std::string themeId) {
    themeId_ = std::move(themeId);
    if (Settings::PagingMechanism == Settings::PagingMechanismType::StaticPageCreateBackPages)
        Book().SetStoryAidPageArt(themeId_);
    else
        Book().AddPageArtPage(themeId_);
}

void Game::SetHints(std::string hints) {
    hints_ = std::move(hints);
    if (!hints_.empty()) Book().AddHints(hints_);
}

void Game::SetIsStoryReady(bool ready) {
    if (!ready) {
        isStoryReady_ = false;
        return;
    }
    if (isStoryReady_) return;
    isStoryReady_ = true;
    StoryReady.Raise(book_);
}

void Game::Reset() {
    StoryHandle.reset();
    GameFileName.clear();
    book_ = nullptr;
    link_ = nullptr;
    LeftPageIndex = 0;
    RightPageIndex = 0;
    MaxPageIndex = -1;
    Location.clear();
    Chapter.clear();
    StoryTitle.clear();
    themeId_.clear();
    hints_.clear();
    GameMode = GameModes::Story;
    isStoryReady_ = false;
    StoryReady.Clear();
    IsStoryRunning = false;
    LastCommand.clear();
    IsStoryChanged = false;
    IsScrollLimitEnabled = true;
    IsInputFocusActive = true;
}

} // namespace Morvanel::UI::Current
