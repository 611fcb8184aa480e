#include "UCBook.h"

#include <algorithm>
#include <vector>

namespace Morvanel::UI::Controls::FlipBook {

UCBook::UCBook()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), leftPage_(std::make_shared<UCPage>()),
      rightPage_(std::make_shared<UCPage>()) {
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetColumnDefinitions({toolkit::GridLength::Stars(50), toolkit::GridLength::Stars(50)});
    leftPage_->SetName("leftPage");
    rightPage_->SetName("rightPage");
    toolkit::Grid::SetColumn(*rightPage_, 1);
    leftPage_->SetCornersEnabled(true, false, true, false);
    rightPage_->SetCornersEnabled(false, true, false, true);
    leftPage_->SetFacing(rightPage_);
    rightPage_->SetFacing(leftPage_);
    layoutRoot_->Children().Add(leftPage_);
    layoutRoot_->Children().Add(rightPage_);
    SetContent(layoutRoot_);

    leftPage_->MouseLeftButtonDown +=
        [this](toolkit::MouseButtonEventArgs&) { DrawAbove(*leftPage_, *rightPage_); };
    rightPage_->MouseLeftButtonDown +=
        [this](toolkit::MouseButtonEventArgs&) { DrawAbove(*rightPage_, *leftPage_); };
    rightPage_->PageTurned += [this](UCPage&) { SetCurrentSheetIndex(currentSheetIndex_ + 1); };
    // Sheet -1 would be taken as "beyond the last sheet": never turn back from the first one.
    leftPage_->PageTurned += [this](UCPage&) {
        if (currentSheetIndex_ > 0) SetCurrentSheetIndex(currentSheetIndex_ - 1);
    };
    for (auto* page : {leftPage_.get(), rightPage_.get()})
        page->Curling += [this](UCPage&) { LeafLifting.Raise(); };
    Loaded += [this] { RefreshSheetsContent(); };
    CurrentUCBook = this;
}

UCBook::~UCBook() {
    if (CurrentUCBook == this) CurrentUCBook = nullptr;
}

void UCBook::DrawAbove(UCPage& above, UCPage& below) {
    above.SetZIndex(1);
    below.SetZIndex(0);
}

void UCBook::SetData(IDataProvider* dataProvider) {
    // FlipRules, Load: as a jump to the first sheet.
    leftPage_->Cancel();
    rightPage_->Cancel();
    dataProvider_ = dataProvider;
    currentSheetIndex_ = 0;
    RefreshSheetsContent();
}

void UCBook::JumpTo(int sheet) {
    leftPage_->Cancel();
    rightPage_->Cancel();
    SetCurrentSheetIndex(sheet);
}

void UCBook::SetCurrentSheetIndex(int value) {
    if (value == currentSheetIndex_) return;
    currentSheetIndex_ = SheetModel(Count()).Clamp(value);
    RefreshSheetsContent();
}

toolkit::ElementPtr UCBook::GetPage(std::optional<int> index, std::size_t slot) {
    if (toolkit::ElementPtr item = index ? dataProvider_->GetItem(*index) : nullptr) return item;
    // The same empty canvas each time, so that a slot left empty is left alone.
    auto& filler = fillers_[slot];
    if (!filler) filler = std::make_shared<toolkit::Canvas>();
    return filler;
}

void UCBook::RefreshSheetsContent() {
    if (!dataProvider_) return;
    const SheetModel model(Count());
    // Pages removed behind the sheet on view (a restore drops the history pages) leave it past the end.
    currentSheetIndex_ = std::min(currentSheetIndex_, model.LastSheet());
    const int s = currentSheetIndex_;
    const bool rightCorners = model.RightCornersEnabled(s);
    rightPage_->SetCornersEnabled(false, rightCorners, false, rightCorners);
    if (s == 0) DrawAbove(*leftPage_, *rightPage_);
    struct Placing {
        toolkit::ContentControl* Slot;
        toolkit::ElementPtr Content;
    };
    std::vector<Placing> placings;
    for (auto [page, slots] :
         {std::pair{leftPage_.get(), model.Left(s)}, std::pair{rightPage_.get(), model.Right(s)}})
        for (auto [slot, index] :
             {std::pair{&page->Page2(), slots.Page2}, std::pair{&page->Page1(), slots.Page1},
              std::pair{&page->Page0(), slots.Page0}})
            placings.push_back({slot, GetPage(index, placings.size())});
    // A page sits in one slot at a time, and after a turn it moves to another: every slot that changes
    // is emptied before any is filled. A page that keeps its slot stays in the tree (taken out and put
    // back, it would be laid out and drawn anew).
    for (const Placing& placing : placings)
        if (placing.Slot->Content() != placing.Content) placing.Slot->SetContent(nullptr);
    for (const Placing& placing : placings)
        if (placing.Slot->Content() != placing.Content) placing.Slot->SetContent(placing.Content);
    leftPage_->ShowHiddenSlots();
    rightPage_->ShowHiddenSlots();
    if (OnPageTurned.Empty()) return;
    const auto visible = model.Visible(s);
    OnPageTurned.Raise(visible.Left, visible.Right);
}

bool UCBook::BeginStep() {
    if (FlipRules::Outcome(State(), FlipInput::Step) != FlipOutcome::Turn) return false;
    // The turn takes over from the corner hint.
    leftPage_->EndHint();
    rightPage_->EndHint();
    return true;
}

void UCBook::AnimateToNextPage(int durationMs) {
    if (!SheetModel(Count()).CanTurnForward(currentSheetIndex_) || !BeginStep()) return;
    DrawAbove(*rightPage_, *leftPage_);
    rightPage_->AutoTurnPage(CornerOrigin::BottomRight, durationMs);
}

void UCBook::AnimateToPreviousPage(int durationMs) {
    if (!SheetModel(Count()).CanTurnBack(currentSheetIndex_) || !BeginStep()) return;
    DrawAbove(*leftPage_, *rightPage_);
    leftPage_->AutoTurnPage(CornerOrigin::BottomLeft, durationMs);
}

} // namespace Morvanel::UI::Controls::FlipBook
