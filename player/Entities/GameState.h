#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Morvanel::UI::Entities {

// The transcript of the running game: the story markup shown so far, with the command lines the
// story page adds, in arrival order. A saved game keeps it to rebuild the book on restore.
class GameState {
public:
    // What a replay rebuilds: the book's history and story pages, and the document that fills them.
    struct Replay {
        std::function<void()> RemoveBackPages;
        std::function<void()> ClearStoryPage;
        // The document forgets its sections and starts its feed and its markup parser afresh.
        std::function<void()> ClearDocument;
        std::function<void(std::string_view markup)> AddLumoXml;
    };

    const std::string& LumoXml() const { return lumoXml_; }
    // Appends markup with no separator.
    void LumoXmlAdd(std::string_view markup) { lumoXml_ += markup; }
    void LumoXmlClear() { lumoXml_ = std::string(); }

    // Rebuilds the book from the transcript, laid out whole, without "More" stops (the next line or
    // key sent to the story turns the scroll limit on again).
    void ActivateGameState(const Replay& book) const;

private:
    std::string lumoXml_;
};

} // namespace Morvanel::UI::Entities
