#pragma once

#include "IDataProvider.h"
#include "SheetModel.h"
#include "UCPage.h"

#include "toolkit/core/Grid.h"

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
    int CurrentSheetIndex() const { return _currentSheetIndex; }
    void SetCurrentSheetIndex(int value);
    void RefreshSheetsContent();
    // One automatic turn; refused past either end and while either flip page animates (a leaf
    // turning back over one still turning forward would leave the sheets out of step).
    void AnimateToNextPage(int durationMs);
    void AnimateToPreviousPage(int durationMs);
    // A flip page is turning: its end moves the sheet and refreshes.
    bool IsTurning() const;

    UCPage& LeftPage() { return *_leftPage; }
    UCPage& RightPage() { return *_rightPage; }

    // The 1-based page numbers on view (left, right), -1 for a side without a page.
    toolkit::Event<int, int> OnPageTurned;

private:
    int Count() const { return _dataProvider ? _dataProvider->GetCount() : 0; }
    toolkit::ElementPtr GetPage(std::optional<int> index);
    void DrawAbove(UCPage& above, UCPage& below);
    bool IsAnimating() const;

    IDataProvider* _dataProvider = nullptr;
    int _currentSheetIndex = 0;
    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<UCPage> _leftPage, _rightPage;
};

} // namespace Morvanel::UI::Controls::FlipBook
