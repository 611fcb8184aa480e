#pragma once

#include "HistoryBook.h"

#include "toolkit/core/DispatcherTimer.h"
#include "toolkit/core/Owned.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Morvanel::UI::DocSystem {

// A section's book-page visuals as a page shows them: the element, and what keeps it working (its
// owner, with the handlers of its glossary words).
struct HistoryVisuals {
    toolkit::ElementPtr HostGrid;
    std::shared_ptr<const void> Owner;
};

// When a batch at the story spread fills the two history pages nearest the story: at once, or once the
// story rests (IdleFillDelayMs later), a leaf lifts or the book turns, whichever comes first. Those
// pages lie under the story's leaf until it lifts; filled at once, each turn would lay out their
// copies of the newest text and send them to the page within the turn. Their pages are added at once
// either way, so the book's page numbers never wait.
enum class StorySpreadFill { AtOnce, WhenIdle };

// One section as the history pages see it: its height, whether it is a page break, and how to lay out
// its book-page visuals, which the pager does only for a page it fills and keeps only while some page
// shows the section.
struct HistorySection {
    bool IsPageBreak = false;
    double Height = 0;
    std::function<HistoryVisuals()> LayOut;
};

// Fills the history pages ("BackPage", between the contents page and the story page) with the story
// text, newest first, after every batch: it skips the span the story page shows and adds pages in
// pairs behind the contents page, so the story page stays a left-hand page. At the story spread only
// the two pages nearest the story take text (the others are blank); away from it every page does.
// The placement is worked out from the heights alone, for every page; but only the pages near the
// spread in view are filled (those the flip control may show: the spread, the leaves either side, and
// one spread more), and as the book reports another spread the pages that come near are filled and
// those that leave are emptied. Only the pages whose content changes are touched, so a batch or a turn
// costs what it changes, not the length of the session. A section is laid out when a page it lands on
// is filled, and let go once no filled page shows it, so the laid-out trees are those of the pages
// near the reader, not the session's.
class BackPages {
public:
    explicit BackPages(HistoryBook& book, StorySpreadFill fill = StorySpreadFill::AtOnce);
    BackPages(const BackPages&) = delete;
    BackPages& operator=(const BackPages&) = delete;

    // The whole text anew (the first batch, or a restored game's replay).
    void Do(std::vector<HistorySection> sections);
    // The sections of one more batch, after those already given.
    void Add(std::vector<HistorySection> added);

    // The pages this pager created, in order of creation (the first stands just before the story).
    const std::vector<std::shared_ptr<Controls::MorvanelBookPage>>& Pages() const { return bookPages_; }
    // How many sections have their visuals laid out now.
    std::size_t LaidOut() const { return laidOut_.size(); }
    // Whether the pages near the spread wait for a batch's text (StorySpreadFill::WhenIdle).
    bool FillOwed() const { return fillOwed_; }
    static double PageHeight();

    static constexpr double FirstSpanExtra = 22;
    static constexpr double SpacerThreshold = 17;
    static constexpr double SpacerWidth = 100;
    static constexpr int StorySpreadPages = 2;
    // How far from the spread in view a page is still filled, in page numbers: the flip control holds
    // the leaves either side of the spread (two pages each way), and one spread more is kept ready.
    static constexpr int NearPages = 4;
    static constexpr double IdleFillDelayMs = 100;

private:
    // What one history page holds, top to bottom: a spacer of `Gap` pixels (none when 0), then the
    // sections [First, End) oldest first, or, past the page limit, one blank text block.
    struct PageFill {
        double Gap = 0;
        std::size_t First = 0;
        std::size_t End = 0;
        bool Blank = false;
        bool operator==(const PageFill&) const = default;
    };

    enum class Filling { Now, WhenIdle };
    void Refresh(Filling filling = Filling::Now);
    // Fills the pages near the spread in view as placed_ has them and empties the others.
    void Fill();
    // The fill waits: it comes with the idle timer, a leaf lifting or a page turn.
    void OweFill();
    // Whether the page of bookPages_ at `index` is near the spread last reported (every page while
    // none has been).
    bool IsNear(std::size_t index) const;
    // The pages' fills; `aligned` is how many of the first pages the placing reached below the limit.
    std::vector<PageFill> Placement(std::size_t& aligned) const;
    // Takes off the page of bookPages_ at `index` what `wanted` does not show of what it shows now.
    void KeepOnly(std::size_t index, const PageFill& wanted);
    // Completes that page to show `fill`.
    void Show(std::size_t index, const PageFill& fill);
    // Lets go of the visuals of the sections no page shows.
    void ReleaseUnshown();
    Controls::MorvanelBookPage* AddPage();
    void OnPageTurned(int left, int right);
    std::string PageIdAt(int pageNumber);

    HistoryBook& book_;
    // Shared: a page the book has removed must stay readable until the next Do forgets it.
    std::vector<std::shared_ptr<Controls::MorvanelBookPage>> bookPages_;
    // What each page of bookPages_ holds now, and what the placement gives it (the pages that are not
    // near hold nothing).
    std::vector<PageFill> fills_;
    std::vector<PageFill> placed_;
    std::size_t aligned_ = 0;
    std::vector<HistorySection> sections_;
    // The visuals laid out for sections_ (empty where none is), and which sections have them.
    std::vector<HistoryVisuals> visuals_;
    std::vector<std::size_t> laidOut_;
    std::string leftPageID_, rightPageID_;
    // The page numbers last reported on view (-1 for a side without a page, both while none was).
    int leftNumber_ = -1, rightNumber_ = -1;
    int maxPages_ = 0;
    bool hasInit_ = false;
    toolkit::Subscription pageTurned_;
    toolkit::Subscription leafLifting_;
    const StorySpreadFill storySpreadFill_;
    bool fillOwed_ = false;
    toolkit::Owned<toolkit::DispatcherTimer> idleFill_;
    bool placing_ = false;
    bool refillWanted_ = false;
};

} // namespace Morvanel::UI::DocSystem
