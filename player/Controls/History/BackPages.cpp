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
    maxPages_ = leftPageID_ == "Story" ? StorySpreadPages : Settings::MaxBackPages;
    if (!hasInit_) {
        hasInit_ = true;
        pageTurned_ = book_.PageTurned().Connect([this](int left, int right) { OnPageTurned(left, right); });
    }
    sections_ = std::move(sections);
    // Pages the book has taken away (no longer "BackPage") are forgotten; the others are emptied.
    std::erase_if(bookPages_, [](const auto& page) { return page->PageID() != "BackPage"; });
    for (const auto& page : bookPages_)
        if (auto* panel = Panel(page.get())) panel->Children().Clear();
    placing_ = true;
    Place();
    placing_ = false;
    // A report during the placing that asked for a refill (the reader left the story spread).
    if (refillWanted_) {
        refillWanted_ = false;
        Do(std::move(sections_));
    }
}

void BackPages::Place() {
    const double P = PageHeight();
    auto* current = NextFreePage();
    double running = 0;
    bool placing = false;
    bool limitReached = false;
    int finished = 0;
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
        const auto& section = *it;
        const double allowed = placing ? P : P + FirstSpanExtra;
        if (section.IsPageBreak || running + section.Height > allowed) {
            if (placing) {
                FinishPage(current, running);
                current = NextFreePage();
                ++finished;
                if (maxPages_ > 0 && finished >= maxPages_) limitReached = true;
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
    for (const auto& page : bookPages_)
        if (page->IsEmpty()) return page.get();
    auto* first = AddPage();
    AddPage();
    return first;
}

Controls::MorvanelBookPage* BackPages::AddPage() {
    const auto* toc = book_.GetFirstPageWithPageID("TOC");
    if (!toc) return nullptr;
    auto page = book_.CreatePageAtIndex("BackPage", toc->BookPageIndex);
    bookPages_.push_back(page);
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
    const auto item = book_.GetItem(pageNumber - 1);
    const auto* page = dynamic_cast<const Controls::MorvanelBookPage*>(item.get());
    return page ? page->PageID() : std::string();
}

void BackPages::OnPageTurned(int left, int right) {
    const std::string previousLeft = leftPageID_;
    leftPageID_ = PageIdAt(left);
    rightPageID_ = PageIdAt(right);
    if (rightPageID_ != "Story" && previousLeft == "Story" &&
        (leftPageID_ == "BackPage" || rightPageID_ == "TOC")) {
        if (placing_)
            refillWanted_ = true;
        else
            Do(std::move(sections_));
    }
}

} // namespace Morvanel::UI::DocSystem
