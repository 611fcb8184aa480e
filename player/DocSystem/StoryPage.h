#pragma once

#include "Section.h"

#include "Controls/MorePrompt/More.h"
#include "Controls/StoryScroller/StoryScroller.h"
#include "toolkit/core/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace Morvanel::UI::DocSystem {

// The book page with the ID "Story", as far as the feed needs it.
class StoryPageView {
public:
    virtual ~StoryPageView() = default;
    // The page's "More" prompt.
    virtual Controls::More& MoreControl() = 0;
    // Puts the scroller in the place of the page's scroll viewer.
    virtual void PageScrollViewerReplace(toolkit::ElementPtr scroller) = 0;
};

// Feeds the story sections of the document's list to the story page's scroller, from where it stopped
// the last time, and pauses behind "More" when the text since the reader's last input would overflow
// the page. Raises the document's events for a prompt and a topic list.
class StoryPage {
public:
    struct InputWantEventArgs {
        std::string LeadText;
    };
    struct TopicListWantEventArgs {
        std::string Character;
        const LumoXmlElementTopicList* TopicList = nullptr;
    };
    // Finds the book's first page with the ID "Story"; none while the book has no such page.
    using PageLocator = std::function<StoryPageView*()>;

    StoryPage() = default;
    StoryPage(const StoryPage&) = delete;
    StoryPage& operator=(const StoryPage&) = delete;

    void SetPageLocator(PageLocator locator) { locator_ = std::move(locator); }

    void Do(const std::shared_ptr<SectionCollection>& sections);
    // The next Do starts again at the first section.
    void Reset() { sectionPtr_ = 0; }
    // Before a replay: the scroller is emptied, a "More" pause is dropped and the next Do starts at
    // the first section on an empty page.
    void Clear();
    void ResetLastScrollingHeight() { lastScrollingHeight_ = 0; }

    // The scroller's content panel, where the command line stands; none before the first feed.
    toolkit::Panel* HostStackPanel() const;
    // While `element` stands in that panel, the sections fed go in before it (the command line that
    // waits for the next prompt keeps its place); none: after everything.
    void SetTextEnd(toolkit::ElementPtr element) {
        if (storyScroller_) storyScroller_->SetTextEnd(std::move(element));
    }
    Controls::StoryScroller* Scroller() const { return storyScroller_.get(); }
    bool IsPaused() const { return !processSections_; }
    double LastScrollingHeight() const { return lastScrollingHeight_; }

    toolkit::Event<StoryPage&, const InputWantEventArgs&> InputWant;
    toolkit::Event<StoryPage&, const TopicListWantEventArgs&> TopicListWant;
    // Every section of the list has been fed (the feed is not paused).
    toolkit::Event<StoryPage&> FedAll;

private:
    bool Attach();
    void OnMorePressed();

    PageLocator locator_;
    StoryPageView* storyPage_ = nullptr;
    std::shared_ptr<Controls::StoryScroller> storyScroller_;
    std::shared_ptr<SectionCollection> sections_;
    std::size_t sectionPtr_ = 0;
    double lastScrollingHeight_ = 0;
    bool processSections_ = true;
    // Ends with the feed, whichever of it and the page's prompt goes first.
    toolkit::Subscription pressSubscription_;
};

} // namespace Morvanel::UI::DocSystem
