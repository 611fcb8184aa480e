/*
 * Feeds sections in order to a scroller until the page height is used up, then pauses behind the
 * "More" control. The position in the collection and the pause flag outlive each call, so the next
 * call or a press carries on where the feed stopped. Sections that are not put in the scroller
 * give up their scroller copy as they are passed.
 */
#include "StoryPage.h"

#include "Current/Game.h"
#include "Current/Settings.h"

namespace Morvanel::UI::DocSystem {

bool StoryPage::Attach() {
    if (storyScroller_) return true;
    storyPage_ = locator_ ? locator_() : nullptr;
    // Nothing is stored as attached yet, so the next call asks the locator again; the scroller's
    // existence marks success.
    if (!storyPage_) return false;
    pressSubscription_ =
        storyPage_->MoreControl().Press.Connect([this](Controls::More&) { OnMorePressed(); });
    storyScroller_ = std::make_shared<Controls::StoryScroller>();
    storyPage_->PageScrollViewerReplace(storyScroller_);
    return true;
}

toolkit::Panel* StoryPage::HostStackPanel() const {
    return storyScroller_ ? storyScroller_->ContentPanel().get() : nullptr;
}

void StoryPage::Clear() {
    Reset();
    lastScrollingHeight_ = 0;
    if (!processSections_ && storyPage_) storyPage_->MoreControl().Hide();
    processSections_ = true;
    if (storyScroller_) storyScroller_->Clear();
}

void StoryPage::Do(const std::shared_ptr<SectionCollection>& sections) {
    // While paused, a call changes nothing, not even the stored collection; a press or Clear lifts
    // the pause.
    if (!processSections_) return;
    sections_ = sections;
    // Without a story page yet the sections wait; the first feed catches up with them.
    if (!sections_ || !Attach()) return;
    const double pageHeight = Settings::BookPageInnerContentHeight;
    while (sectionPtr_ < sections_->size()) {
        // The position moves on before the section is handled, so a handler raised below that
        // calls Do again would start at the next section.
        const std::shared_ptr<Section> section = (*sections_)[sectionPtr_++];
        if (section->ContentMode() != ContentMode::Story) {
            section->DropScrollCopy();
            continue;
        }
        const double height = section->Height();
        // A section taller than the page is fed on a fresh page all the same, or it would pause the
        // feed again after every "More".
        if (Current::Game::IsScrollLimitEnabled && lastScrollingHeight_ > 0 &&
            lastScrollingHeight_ + height > pageHeight) {
            // With a page height of 600 and 500 used, a section of 150 pauses the feed, while one
            // of 100 still fits. Stepping back makes this section the first one after the pause.
            --sectionPtr_;
            processSections_ = false;
            storyPage_->MoreControl().Show();
            return;
        }
        lastScrollingHeight_ += height;
        switch (section->Type()) {
        case SectionType::Content:
        case SectionType::ArtOnly:
            storyScroller_->AddSection(section->HostGridScroll(), height, section->HandOverScrollCopy());
            break;
        case SectionType::PageBreak:
            section->DropScrollCopy();
            break;
        case SectionType::Prompt:
            section->DropScrollCopy();
            if (!InputWant.Empty()) {
                // Someone is listening for input, so what follows the prompt counts as a fresh
                // page.
                lastScrollingHeight_ = 0;
                InputWant.Raise(*this, {section->Text()});
            }
            break;
        case SectionType::TopicList:
            section->DropScrollCopy();
            if (!TopicListWant.Empty() && section->Data())
                TopicListWant.Raise(*this, {section->Text(), &*section->Data()});
            break;
        }
    }
    // A pause returns before this point, so the event means that the collection has been fed to
    // its end.
    FedAll.Raise(*this);
}

void StoryPage::OnMorePressed() {
    storyPage_->MoreControl().Hide();
    processSections_ = true;
    // Must be zero before feeding resumes, or the section that caused the pause would cause it
    // again.
    lastScrollingHeight_ = 0;
    Do(sections_);
}

} // namespace Morvanel::UI::DocSystem
