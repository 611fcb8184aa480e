#pragma once

#include "toolkit/core/Element.h"
#include "toolkit/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace Morvanel::UI::Controls {
class MorvanelBookPage;
}

namespace Morvanel::UI::DocSystem {

// What the history pages ask of the book: its pages by identity and position, a page inserted at a
// list position, and the flip control's report of the page numbers on view.
class HistoryBook {
public:
    virtual ~HistoryBook() = default;

    virtual Controls::MorvanelBookPage* GetFirstPageWithPageID(std::string_view pageId) const = 0;
    // Inserts a page at the 0-based list position and renumbers the book.
    virtual std::shared_ptr<Controls::MorvanelBookPage> CreatePageAtIndex(const std::string& pageId,
                                                                          int index) = 0;
    // The page at the 0-based position; none outside the list.
    virtual toolkit::ElementPtr GetItem(int index) = 0;
    // Raised with the 1-based left and right page numbers (-1 for an empty side) at every refresh.
    virtual toolkit::Event<int, int>& PageTurned() = 0;
    // Raised when a leaf starts to lift, before what it uncovers shows.
    virtual toolkit::Event<>& LeafLifting() = 0;
};

} // namespace Morvanel::UI::DocSystem
