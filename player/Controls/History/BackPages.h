#pragma once

#include "HistoryBook.h"

#include <memory>
#include <string>
#include <vector>

namespace Morvanel::UI::DocSystem {

// One laid-out section as the history pages see it: its height, whether it is a page break, and its
// book-page copy, which the pager moves into the page panels.
struct HistorySection {
    bool IsPageBreak = false;
    double Height = 0;
    toolkit::ElementPtr HostGrid;
};

// Fills the history pages ("BackPage", between the contents page and the story page) with the story
// text, newest first, after every batch: it skips the span the story page shows and adds pages in
// pairs behind the contents page, so the story page stays a left-hand page. At the story spread only
// the two pages nearest the story are filled; turning back to the history fills them all.
class BackPages {
public:
    explicit BackPages(HistoryBook& book) : book_(book) {}
    BackPages(const BackPages&) = delete;
    BackPages& operator=(const BackPages&) = delete;

    void Do(std::vector<HistorySection> sections);

    // The pages this pager created, in order of creation (the first stands just before the story).
    const std::vector<std::shared_ptr<Controls::MorvanelBookPage>>& Pages() const { return bookPages_; }
    static double PageHeight();

    static constexpr double FirstSpanExtra = 22;
    static constexpr double SpacerThreshold = 17;
    static constexpr double SpacerWidth = 100;
    static constexpr int StorySpreadPages = 2;

private:
    void Place();
    Controls::MorvanelBookPage* NextFreePage();
    Controls::MorvanelBookPage* AddPage();
    void FinishPage(Controls::MorvanelBookPage* page, double height);
    void OnPageTurned(int left, int right);
    std::string PageIdAt(int pageNumber);

    HistoryBook& book_;
    // Shared: a page the book has removed must stay readable until the next Do forgets it.
    std::vector<std::shared_ptr<Controls::MorvanelBookPage>> bookPages_;
    std::vector<HistorySection> sections_;
    std::string leftPageID_, rightPageID_;
    int maxPages_ = 0;
    bool hasInit_ = false;
    toolkit::Subscription pageTurned_;
    bool placing_ = false;
    bool refillWanted_ = false;
};

} // namespace Morvanel::UI::DocSystem
