#include "BackPages.h"

#include "Controls/Book/MorvanelBookPage.h"

#include "Current/Settings.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/StackPanel.h"

namespace Morvanel::UI::DocSystem {

namespace {

toolkit::StackPanel* Panel(Controls::MorvanelBookPage* page) {
    return page ? dynamic_cast<toolkit::StackPanel*>(page->PageScrollViewer().Content().get()) : nullptr;
}

} // namespace

double BackPages::PageHeight() {
    return Settings::BookPageInnerInnerContentHeight - 10;
}

void BackPages::Do(std::vector<HistorySection> sections) {
    _maxPages = _leftPageID == "Story" ? StorySpreadPages : Settings::MaxBackPages;
    if (!_hasInit) {
        _hasInit = true;
        _pageTurned = _book.PageTurned().Connect([this](int left, int right) { OnPageTurned(left, right); });
    }
    _sections = std::move(sections);
    // Pages the book has taken away (no longer "BackPage") are forgotten; the others are emptied.
    std::erase_if(_bookPages, [](const auto& page) { return page->PageID() != "BackPage"; });
    for (const auto& page : _bookPages)
        if (auto* panel = Panel(page.get())) panel->Children().Clear();
    _placing = true;
    Place();
    _placing = false;
    // A report during the placing that asked for a refill (the reader left the story spread).
    if (_refillWanted) {
        _refillWanted = false;
        Do(std::move(_sections));
    }
}

void BackPages::Place() {
    const double P = PageHeight();
    auto* current = NextFreePage();
    double running = 0;
    bool placing = false;
    bool limitReached = false;
    int finished = 0;
    for (auto it = _sections.rbegin(); it != _sections.rend(); ++it) {
        const auto& section = *it;
        const double allowed = placing ? P : P + FirstSpanExtra;
        if (section.IsPageBreak || running + section.Height > allowed) {
            if (placing) {
                FinishPage(current, running);
                current = NextFreePage();
                ++finished;
                if (_maxPages > 0 && finished >= _maxPages) limitReached = true;
            }
            running = 0;
            placing = true;
        }
        running += section.Height;
        auto* panel = Panel(current);
        if (!panel) continue;
        if (!limitReached) {
            panel->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
            if (placing && section.HostGrid) {
                if (auto* parent = dynamic_cast<toolkit::Panel*>(section.HostGrid->Parent()))
                    parent->Children().Remove(*section.HostGrid);
                panel->Children().Insert(0, section.HostGrid);
            }
        } else if (panel->Children().Empty()) {
            // Past the limit a page only needs to stop counting as free.
            panel->Children().Add(std::make_shared<toolkit::TextBlock>());
        }
    }
    FinishPage(current, running);
}

Controls::MorvanelBookPage* BackPages::NextFreePage() {
    for (const auto& page : _bookPages)
        if (page->IsEmpty()) return page.get();
    auto* first = AddPage();
    AddPage();
    return first;
}

Controls::MorvanelBookPage* BackPages::AddPage() {
    const auto* toc = _book.GetFirstPageWithPageID("TOC");
    if (!toc) return nullptr;
    auto page = _book.CreatePageAtIndex("BackPage", toc->BookPageIndex);
    _bookPages.push_back(page);
    page->HideHeader();
    page->PageScrollViewer().SetContent(std::make_shared<toolkit::StackPanel>());
    return page.get();
}

void BackPages::FinishPage(Controls::MorvanelBookPage* page, double height) {
    auto* panel = Panel(page);
    if (!panel) return;
    if (!panel->Children().Empty() && dynamic_cast<const toolkit::Rectangle*>(panel->Children()[0].get()))
        return;
    const double gap = PageHeight() - height;
    if (gap <= SpacerThreshold) return;
    // The text of a partial page ends at the bottom of the page.
    auto spacer = std::make_shared<toolkit::Rectangle>();
    spacer->SetWidth(SpacerWidth);
    spacer->SetHeight(gap);
    panel->Children().Insert(0, spacer);
}

std::string BackPages::PageIdAt(int pageNumber) {
    const auto item = _book.GetItem(pageNumber - 1);
    const auto* page = dynamic_cast<const Controls::MorvanelBookPage*>(item.get());
    return page ? page->PageID() : std::string();
}

void BackPages::OnPageTurned(int left, int right) {
    const std::string previousLeft = _leftPageID;
    _leftPageID = PageIdAt(left);
    _rightPageID = PageIdAt(right);
    if (_rightPageID != "Story" && previousLeft == "Story" &&
        (_leftPageID == "BackPage" || _rightPageID == "TOC")) {
        if (_placing)
            _refillWanted = true;
        else
            Do(std::move(_sections));
    }
}

} // namespace Morvanel::UI::DocSystem
