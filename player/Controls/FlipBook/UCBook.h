#pragma once

#include "IDataProvider.h"
#include "SheetModel.h"
#include "UCPage.h"

#include "toolkit/core/Grid.h"

#include <array>

namespace Morvanel::UI::Controls::FlipBook {

// The two-page flip control: the left flip page turns back, the right one forward, over the items of
// a page source. It reports the visible page numbers after every refresh through OnPageTurned.
class UCBook : public toolkit::UserControl {
public:
    UCBook();
    ~UCBook() override;

    // The most recently constructed flip control.
    static inline UCBook* CurrentUCBook = nullptr;

    void SetData(IDataProvider* dataProvider);
    int CurrentSheetIndex() const { return currentSheetIndex_; }
    // Moves the sheet as it stands (an insertion keeps the pages in view); a running turn goes on.
    void SetCurrentSheetIndex(int value);
    // A jump: whatever runs on either flip page stops at once, flat and without a PageTurned, then
    // the sheet shows. A turn left running would end one sheet off the target.
    void JumpTo(int sheet);
    // Reloads the six slots for the current sheet, kept within the source, and reports.
    void RefreshSheetsContent();
    // One automatic turn, as FlipRules has Step: only while neither flip page moves (a leaf turning
    // back over one still turning forward would leave the sheets out of step); refused past either end.
    void AnimateToNextPage(int durationMs);
    void AnimateToPreviousPage(int durationMs);
    // The busier of the two flip pages' states.
    FlipState State() const { return FlipRules::Busier(leftPage_->State(), rightPage_->State()); }
    // A flip page is turning: its end moves the sheet and refreshes.
    bool IsTurning() const { return State() == FlipState::Turning; }

    UCPage& LeftPage() { return *leftPage_; }
    UCPage& RightPage() { return *rightPage_; }

    // The 1-based page numbers on view (left, right), -1 for a side without a page.
    toolkit::Event<int, int> OnPageTurned;
    // A leaf starts to lift from either page (a corner peeled, dragged or turned), before it shows what
    // lies under it.
    toolkit::Event<> LeafLifting;

private:
    int Count() const { return dataProvider_ ? dataProvider_->GetCount() : 0; }
    // The source's item for a slot (0-5, in the order the refresh fills them), or that slot's filler.
    toolkit::ElementPtr GetPage(std::optional<int> index, std::size_t slot);
    void DrawAbove(UCPage& above, UCPage& below);
    bool BeginStep();

    IDataProvider* dataProvider_ = nullptr;
    int currentSheetIndex_ = 0;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<UCPage> leftPage_, rightPage_;
    // The empty canvas of each slot that shows no item.
    std::array<toolkit::ElementPtr, 6> fillers_;
};

} // namespace Morvanel::UI::Controls::FlipBook
