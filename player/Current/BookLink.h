#pragma once

#include "toolkit/core/Element.h"

#include <string>
#include <string_view>

namespace Morvanel::UI::Controls {
class MorvanelBook;
class MorvanelBookPage;
} // namespace Morvanel::UI::Controls

namespace Morvanel::UI::Current {

// What the player core asks of the one book control. The book implements it and registers itself
// with Game::SetMorvanelBook when it is built.
class BookLink {
public:
    virtual ~BookLink() = default;

    // The story-aid page's picture (Document.StoryAid.PageArtID).
    virtual void SetStoryAidPageArt(const std::string& artId) = 0;
    // Appends a page showing the picture to the book.
    virtual void AddPageArtPage(const std::string& artId) = 0;
    // Hands the hint text through the document to the hints page (Document.AddHints).
    virtual void AddHints(const std::string& hints) = 0;

    virtual void RestartGameInit() = 0;
    virtual void QuitGameInit() = 0;
    virtual void ShowManual() = 0;
    virtual void ShowStoryAidHints() = 0;
    // Jump without animation, or turn page by page, to the page of that identity ("MiscPageLeft").
    virtual void GoTo(std::string_view pageId) = 0;
    virtual void FlipTo(std::string_view pageId) = 0;
    // Appends an element to the page's root grid (LayoutRoot).
    virtual void AddToPage(Controls::MorvanelBookPage& page, toolkit::ElementPtr element) = 0;
};

} // namespace Morvanel::UI::Current
