#include "StoryPage.h"

#include "Current/Game.h"
#include "Current/Settings.h"

namespace Morvanel::UI::DocSystem {

bool StoryPage::Attach() {
    if (_storyScroller) return true;
    _storyPage = _locator ? _locator() : nullptr;
    if (!_storyPage) return false;
    _pressSubscription =
        _storyPage->MoreControl().Press.Connect([this](Controls::More&) { OnMorePressed(); });
    _storyScroller = std::make_shared<Controls::StoryScroller>();
    _storyPage->PageScrollViewerReplace(_storyScroller);
    return true;
}

toolkit::Panel* StoryPage::HostStackPanel() const {
    return _storyScroller ? _storyScroller->ContentPanel().get() : nullptr;
}

void StoryPage::Clear() {
    Reset();
    _lastScrollingHeight = 0;
    if (!_processSections && _storyPage) _storyPage->MoreControl().Hide();
    _processSections = true;
    if (_storyScroller) _storyScroller->Clear();
}

void StoryPage::Do(const std::shared_ptr<SectionCollection>& sections) {
    if (!_processSections) return;
    _sections = sections;
    // Without a story page yet the sections wait; the first feed catches up with them.
    if (!_sections || !Attach()) return;
    const double pageHeight = Settings::BookPageInnerContentHeight;
    while (sectionPtr < _sections->size()) {
        const std::shared_ptr<Section> section = (*_sections)[sectionPtr++];
        if (section->ContentMode() != ContentMode::Story) continue;
        const double height = section->Height();
        // A section taller than the page is fed on a fresh page all the same, or it would pause the
        // feed again after every "More".
        if (Current::Game::IsScrollLimitEnabled && _lastScrollingHeight > 0 &&
            _lastScrollingHeight + height > pageHeight) {
            --sectionPtr;
            _processSections = false;
            _storyPage->MoreControl().Show();
            return;
        }
        _lastScrollingHeight += height;
        switch (section->Type()) {
        case SectionType::Content:
        case SectionType::ArtOnly:
            _storyScroller->AddSection(section->HostGridScroll(), height);
            break;
        case SectionType::PageBreak:
            break;
        case SectionType::Prompt:
            if (!InputWant.Empty()) {
                _lastScrollingHeight = 0;
                InputWant.Raise(*this, {section->Text()});
            }
            break;
        case SectionType::TopicList:
            if (!TopicListWant.Empty() && section->Data())
                TopicListWant.Raise(*this, {section->Text(), &*section->Data()});
            break;
        }
    }
    FedAll.Raise(*this);
}

void StoryPage::OnMorePressed() {
    _storyPage->MoreControl().Hide();
    _processSections = true;
    _lastScrollingHeight = 0;
    Do(_sections);
}

} // namespace Morvanel::UI::DocSystem
