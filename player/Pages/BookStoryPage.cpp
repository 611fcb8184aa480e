#include "Pages/BookStoryPage.h"

#include "Pages/Keyboard.h"

namespace Morvanel::UI::Pages {

BookStoryPage::BookStoryPage(Controls::MorvanelBookPage& page)
    : page_(page), more_(std::make_shared<Controls::More>(Controls::More::SubscriberOf(Keyboard::KeyPress))) {
    // The slot stays in the layout; the prompt inside it is collapsed until the feed shows it.
    page_.CtrlMore().Children().Add(more_);
    page_.CtrlMore().SetVisibility(toolkit::Visibility::Visible);
}

void BookStoryPage::PageScrollViewerReplace(toolkit::ElementPtr scroller) {
    page_.PageScrollViewerReplace(std::move(scroller));
}

} // namespace Morvanel::UI::Pages
