#pragma once

#include "Controls/Book/MorvanelBookPage.h"
#include "Controls/MorePrompt/More.h"
#include "DocSystem/StoryPage.h"

#include <memory>

namespace Morvanel::UI::Pages {

// The book's "Story" page as the story-page feed sees it: the page's "More" slot holds the prompt,
// and the story scroller takes the place of the page's scroll viewer.
class BookStoryPage final : public DocSystem::StoryPageView {
public:
    explicit BookStoryPage(Controls::MorvanelBookPage& page);

    Controls::More& MoreControl() override { return *more_; }
    void PageScrollViewerReplace(toolkit::ElementPtr scroller) override;

private:
    Controls::MorvanelBookPage& page_;
    std::shared_ptr<Controls::More> more_;
};

} // namespace Morvanel::UI::Pages
