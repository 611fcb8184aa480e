#pragma once

#include "Current/BookLink.h"
#include "Current/Game.h"

#include <string>
#include <vector>

namespace Morvanel::UI::Current {

// Records what the player core asks of the book, one line per call.
class FakeBook final : public BookLink {
public:
    // The first argument, the book itself, stays null: only the link is registered.
    FakeBook() { Game::SetMorvanelBook(nullptr, this); }
    ~FakeBook() override { Game::SetMorvanelBook(nullptr, nullptr); }
    FakeBook(const FakeBook&) = delete;
    FakeBook& operator=(const FakeBook&) = delete;

    void SetStoryAidPageArt(const std::string& artId) override { Calls.push_back("PageArtID=" + artId); }
    void AddPageArtPage(const std::string& artId) override { Calls.push_back("AddPageArtPage " + artId); }
    void AddHints(const std::string& hints) override { Calls.push_back("AddHints " + hints); }
    void RestartGameInit() override { Calls.push_back("RestartGameInit"); }
    void QuitGameInit() override { Calls.push_back("QuitGameInit"); }
    void ShowManual() override { Calls.push_back("ShowManual"); }
    void ShowStoryAidHints() override { Calls.push_back("ShowHints"); }
    void GoTo(std::string_view pageId) override { Calls.push_back("GoTo " + std::string(pageId)); }
    void FlipTo(std::string_view pageId) override { Calls.push_back("FlipTo " + std::string(pageId)); }
    void AddToPage(Controls::MorvanelBookPage& page, toolkit::ElementPtr) override {
        // Pages are told apart by address alone and never read. Whatever is not LeftPage counts as
        // right, so set LeftPage before the call.
        Calls.push_back(&page == LeftPage ? "AddToPage left" : "AddToPage right");
    }

    Controls::MorvanelBookPage* LeftPage = nullptr;
    std::vector<std::string> Calls;
};

} // namespace Morvanel::UI::Current
