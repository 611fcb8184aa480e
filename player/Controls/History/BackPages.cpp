#include "BackPages.h"

#include "Controls/Book/MorvanelBookPage.h"

#include "Current/Settings.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <unordered_set>
#include <utility>

namespace Morvanel::UI::DocSystem {

namespace {

toolkit::StackPanel* Panel(Controls::MorvanelBookPage* page) {
    return page ? dynamic_cast<toolkit::StackPanel*>(page->PageScrollViewer().Content().get()) : nullptr;
}

} // namespace

BackPages::BackPages(HistoryBook& book, StorySpreadFill fill) : book_(book), storySpreadFill_(fill) {
    if (fill != StorySpreadFill::WhenIdle) return;
    idleFill_ = toolkit::Owned<toolkit::DispatcherTimer>::Make();
    idleFill_->SetInterval(IdleFillDelayMs);
    idleFill_->Tick += [this] {
        idleFill_->Stop();
        if (fillOwed_) Fill();
    };
}

double BackPages::PageHeight() {
    return Settings::BookPageInnerInnerContentHeight - 10;
}

namespace {

// The fill of a page whose content is not known (its sections belong to a list given before).
constexpr double UnknownGap = -1;

} // namespace

void BackPages::Do(std::vector<HistorySection> sections) {
    sections_ = std::move(sections);
    visuals_.assign(sections_.size(), {});
    laidOut_.clear();
    for (auto& fill : fills_)
        fill.Gap = UnknownGap;
    Refresh();
}

void BackPages::Add(std::vector<HistorySection> added) {
    sections_.insert(sections_.end(), std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
    visuals_.resize(sections_.size());
    const bool waits = storySpreadFill_ == StorySpreadFill::WhenIdle && leftPageID_ == "Story";
    Refresh(waits ? Filling::WhenIdle : Filling::Now);
}

void BackPages::Refresh(Filling filling) {
    maxPages_ = leftPageID_ == "Story" ? StorySpreadPages : Settings::MaxBackPages;
    if (!hasInit_) {
        hasInit_ = true;
        pageTurned_ = book_.PageTurned().Connect([this](int left, int right) { OnPageTurned(left, right); });
        leafLifting_ = book_.LeafLifting().Connect([this] {
            if (fillOwed_) Fill();
        });
    }
    // Pages the book has taken away (no longer "BackPage") are forgotten.
    for (std::size_t i = bookPages_.size(); i-- > 0;) {
        if (bookPages_[i]->PageID() == "BackPage") continue;
        bookPages_.erase(bookPages_.begin() + static_cast<std::ptrdiff_t>(i));
        fills_.erase(fills_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    placing_ = true;
    placed_ = Placement(aligned_);
    while (bookPages_.size() < placed_.size() && AddPage())
        AddPage();
    if (filling == Filling::Now)
        Fill();
    else
        OweFill();
    placing_ = false;
    // A report during the placing that asked for a refill (the reader left the story spread).
    if (refillWanted_) {
        refillWanted_ = false;
        Refresh();
    }
}

void BackPages::OweFill() {
    fillOwed_ = true;
    // Not put off again by the batches that follow: the pages are filled at most the delay after the
    // first one they wait for.
    if (!idleFill_->IsEnabled()) idleFill_->Start();
}

void BackPages::Fill() {
    fillOwed_ = false;
    if (idleFill_) idleFill_->Stop();
    // Every page that changes first gives up what it no longer shows: its sections may go to another
    // changed page. What it keeps stays in place (emptied and filled again, a page would lay out
    // every section anew).
    std::vector<std::pair<std::size_t, PageFill>> changed;
    for (std::size_t i = 0; i < bookPages_.size(); ++i) {
        // A page the book has just taken away keeps its text until the pager forgets it.
        if (bookPages_[i]->PageID() != "BackPage") continue;
        const PageFill wanted = i < placed_.size() && IsNear(i) ? placed_[i] : PageFill{};
        if (fills_[i] == wanted) continue;
        if (!Panel(bookPages_[i].get())) continue;
        KeepOnly(i, wanted);
        changed.emplace_back(i, wanted);
    }
    for (const auto& [i, wanted] : changed)
        Show(i, wanted);
    ReleaseUnshown();
    for (std::size_t i = 0; i < aligned_ && i < bookPages_.size(); ++i)
        if (auto* panel = Panel(bookPages_[i].get());
            panel && panel->VerticalAlignment() != toolkit::VerticalAlignment::Top)
            panel->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
}

void BackPages::KeepOnly(std::size_t index, const PageFill& wanted) {
    const PageFill fill = fills_[index];
    auto& children = Panel(bookPages_[index].get())->Children();
    // A fill of a list given before knows nothing of the sections now shown.
    const bool known = fill.Gap != UnknownGap;
    std::unordered_set<const toolkit::Element*> kept;
    if (known)
        for (std::size_t k = std::max(fill.First, wanted.First); k < std::min(fill.End, wanted.End); ++k)
            if (visuals_[k].HostGrid) kept.insert(visuals_[k].HostGrid.get());
    for (std::size_t c = children.Count(); c-- > 0;) {
        const toolkit::Element* child = children[c].get();
        const bool spacer = known && c == 0 && fill.Gap > 0 && wanted.Gap > 0;
        const bool blank = known && c + 1 == children.Count() && fill.Blank && wanted.Blank &&
                           dynamic_cast<const toolkit::TextBlock*>(child);
        if (!spacer && !blank && !kept.contains(child)) children.RemoveAt(c);
    }
    fills_[index] = PageFill{};
}

bool BackPages::IsNear(std::size_t index) const {
    if (leftNumber_ < 0 && rightNumber_ < 0) return true;
    const int low = (leftNumber_ > 0 ? leftNumber_ : rightNumber_) - NearPages;
    const int high = (rightNumber_ > 0 ? rightNumber_ : leftNumber_) + NearPages;
    const int number = bookPages_[index]->BookPageIndex;
    return low <= number && number <= high;
}

// Newest first: the span the story page shows is skipped (up to P + 22 pixels or the newest page
// break), then each page takes what fits in P pixels or up to a page break, and past the page limit a
// page gets a blank block so that it no longer counts as free. A page's text ends at its bottom.
std::vector<BackPages::PageFill> BackPages::Placement(std::size_t& aligned) const {
    const double P = PageHeight();
    std::vector<PageFill> pages(1);
    double running = 0;
    bool placing = false;
    bool limitReached = false;
    int finished = 0;
    const auto finish = [&](PageFill& page) {
        if (P - running > SpacerThreshold) page.Gap = P - running;
    };
    aligned = 0;
    for (std::size_t i = sections_.size(); i-- > 0;) {
        const HistorySection& section = sections_[i];
        const double allowed = placing ? P : P + FirstSpanExtra;
        if (section.IsPageBreak || running + section.Height > allowed) {
            if (placing) {
                finish(pages.back());
                pages.emplace_back();
                ++finished;
                if (maxPages_ > 0 && finished >= maxPages_) limitReached = true;
            }
            running = 0;
            placing = true;
        }
        running += section.Height;
        PageFill& page = pages.back();
        if (!limitReached) {
            aligned = pages.size();
            if (placing) {
                if (page.First == page.End) page.End = i + 1;
                page.First = i;
            }
        } else {
            page.Blank = true;
        }
    }
    finish(pages.back());
    return pages;
}

void BackPages::Show(std::size_t index, const PageFill& fill) {
    auto& children = Panel(bookPages_[index].get())->Children();
    // What the page kept stands in order among what it shows; the rest goes in around it.
    std::size_t at = 0;
    if (fill.Gap > 0) {
        auto* spacer = children.Empty() ? nullptr : dynamic_cast<toolkit::Rectangle*>(children[0].get());
        if (!spacer) {
            auto made = std::make_shared<toolkit::Rectangle>();
            made->SetWidth(SpacerWidth);
            spacer = made.get();
            children.Insert(0, std::move(made));
        }
        spacer->SetHeight(fill.Gap);
        at = 1;
    }
    for (std::size_t k = fill.First; k < fill.End; ++k) {
        HistoryVisuals& visuals = visuals_[k];
        if (!visuals.HostGrid && sections_[k].LayOut) {
            visuals = sections_[k].LayOut();
            if (visuals.HostGrid) laidOut_.push_back(k);
        }
        const toolkit::ElementPtr& grid = visuals.HostGrid;
        if (!grid) continue;
        if (at >= children.Count() || children[at] != grid) {
            if (auto* parent = dynamic_cast<toolkit::Panel*>(grid->Parent()))
                parent->Children().Remove(*grid);
            children.Insert(at, grid);
        }
        ++at;
    }
    if (fill.Blank && at == children.Count()) children.Add(std::make_shared<toolkit::TextBlock>());
    fills_[index] = fill;
}

void BackPages::ReleaseUnshown() {
    // The filled pages hold runs of sections; only the laid-out ones are looked up among them.
    std::vector<std::pair<std::size_t, std::size_t>> shown;
    for (const PageFill& fill : fills_)
        if (fill.First < fill.End) shown.emplace_back(fill.First, fill.End);
    std::sort(shown.begin(), shown.end());
    std::erase_if(laidOut_, [&](std::size_t k) {
        // The last run that starts at or before k is the only one that may hold it.
        const auto after = std::upper_bound(shown.begin(), shown.end(),
                                            std::pair(k, std::numeric_limits<std::size_t>::max()));
        if (after != shown.begin() && k < std::prev(after)->second) return false;
        if (const auto& grid = visuals_[k].HostGrid)
            if (auto* parent = dynamic_cast<toolkit::Panel*>(grid->Parent()))
                parent->Children().Remove(*grid);
        visuals_[k] = {};
        return true;
    });
}

Controls::MorvanelBookPage* BackPages::AddPage() {
    const auto* toc = book_.GetFirstPageWithPageID("TOC");
    if (!toc) return nullptr;
    auto page = book_.CreatePageAtIndex("BackPage", toc->BookPageIndex);
    bookPages_.push_back(page);
    fills_.emplace_back();
    page->HideHeader();
    page->PageScrollViewer().SetContent(std::make_shared<toolkit::StackPanel>());
    return page.get();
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
    leftNumber_ = left;
    rightNumber_ = right;
    if (rightPageID_ != "Story" && previousLeft == "Story" &&
        (leftPageID_ == "BackPage" || rightPageID_ == "TOC")) {
        if (placing_)
            refillWanted_ = true;
        else
            Refresh();
    } else if (!placing_) {
        // Another spread: the pages that come near it are filled, those that leave it emptied. (A
        // report while placing comes from a page being added; the placing fills once it has added.)
        Fill();
    }
}

} // namespace Morvanel::UI::DocSystem
