#include "Pages/BookStoryPage.h"

#include "Pages/Keyboard.h"

namespace Morvanel::UI::Pages {

BookStoryPage::BookStoryPage(Controls::MorvanelBookPage& page)
    : _page(page), _more(std::make_shared<Controls::More>(Controls::More::SubscriberOf(Keyboard::KeyPress))) {
    // The slot stays in the layout; the prompt inside it is collapsed until the feed shows it.
    _page.CtrlMore().Children().Add(_more);
    _page.CtrlMore().SetVisibility(toolkit::Visibility::Visible);
}

void BookStoryPage::PageScrollViewerReplace(toolkit::ElementPtr scroller) {
    _page.PageScrollViewerReplace(std::move(scroller));
}

} // namespace Morvanel::UI::Pages
