#include "UCBook.h"

#include <algorithm>

namespace Morvanel::UI::Controls::FlipBook {

UCBook::UCBook()
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _leftPage(std::make_shared<UCPage>()),
      _rightPage(std::make_shared<UCPage>()) {
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetColumnDefinitions({toolkit::GridLength::Stars(50), toolkit::GridLength::Stars(50)});
    _leftPage->SetName("leftPage");
    _rightPage->SetName("rightPage");
    toolkit::Grid::SetColumn(*_rightPage, 1);
    _leftPage->SetCornersEnabled(true, false, true, false);
    _rightPage->SetCornersEnabled(false, true, false, true);
    _leftPage->SetFacing(_rightPage);
    _rightPage->SetFacing(_leftPage);
    _layoutRoot->Children().Add(_leftPage);
    _layoutRoot->Children().Add(_rightPage);
    SetContent(_layoutRoot);

    _leftPage->MouseLeftButtonDown +=
        [this](toolkit::MouseButtonEventArgs&) { DrawAbove(*_leftPage, *_rightPage); };
    _rightPage->MouseLeftButtonDown +=
        [this](toolkit::MouseButtonEventArgs&) { DrawAbove(*_rightPage, *_leftPage); };
    _rightPage->PageTurned += [this](UCPage&) { SetCurrentSheetIndex(_currentSheetIndex + 1); };
    // Sheet -1 would be taken as "beyond the last sheet": never turn back from the first one.
    _leftPage->PageTurned += [this](UCPage&) {
        if (_currentSheetIndex > 0) SetCurrentSheetIndex(_currentSheetIndex - 1);
    };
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
    _leftPage->Cancel();
    _rightPage->Cancel();
    _dataProvider = dataProvider;
    _currentSheetIndex = 0;
    RefreshSheetsContent();
}

void UCBook::JumpTo(int sheet) {
    _leftPage->Cancel();
    _rightPage->Cancel();
    SetCurrentSheetIndex(sheet);
}

void UCBook::SetCurrentSheetIndex(int value) {
    if (value == _currentSheetIndex) return;
    _currentSheetIndex = SheetModel(Count()).Clamp(value);
    RefreshSheetsContent();
}

toolkit::ElementPtr UCBook::GetPage(std::optional<int> index) {
    toolkit::ElementPtr item = index ? _dataProvider->GetItem(*index) : nullptr;
    return item ? item : std::make_shared<toolkit::Canvas>();
}

void UCBook::RefreshSheetsContent() {
    if (!_dataProvider) return;
    const SheetModel model(Count());
    // Pages removed behind the sheet on view (a restore drops the history pages) leave it past the end.
    _currentSheetIndex = std::min(_currentSheetIndex, model.LastSheet());
    const int s = _currentSheetIndex;
    const bool rightCorners = model.RightCornersEnabled(s);
    _rightPage->SetCornersEnabled(false, rightCorners, false, rightCorners);
    if (s == 0) DrawAbove(*_leftPage, *_rightPage);
    const auto left = model.Left(s);
    const auto right = model.Right(s);
    // A page sits in one slot at a time, and after a turn it moves to another: empty all first.
    for (auto* page : {_leftPage.get(), _rightPage.get()}) {
        page->Page0().SetContent(nullptr);
        page->Page1().SetContent(nullptr);
        page->Page2().SetContent(nullptr);
    }
    for (auto [page, slots] : {std::pair{_leftPage.get(), left}, std::pair{_rightPage.get(), right}}) {
        page->Page2().SetContent(GetPage(slots.Page2));
        page->Page1().SetContent(GetPage(slots.Page1));
        page->Page0().SetContent(GetPage(slots.Page0));
    }
    if (OnPageTurned.Empty()) return;
    const auto visible = model.Visible(s);
    OnPageTurned.Raise(visible.Left, visible.Right);
}

bool UCBook::BeginStep() {
    if (FlipRules::Outcome(State(), FlipInput::Step) != FlipOutcome::Turn) return false;
    // The turn takes over from the corner hint.
    _leftPage->EndHint();
    _rightPage->EndHint();
    return true;
}

void UCBook::AnimateToNextPage(int durationMs) {
    if (!SheetModel(Count()).CanTurnForward(_currentSheetIndex) || !BeginStep()) return;
    DrawAbove(*_rightPage, *_leftPage);
    _rightPage->AutoTurnPage(CornerOrigin::BottomRight, durationMs);
}

void UCBook::AnimateToPreviousPage(int durationMs) {
    if (!SheetModel(Count()).CanTurnBack(_currentSheetIndex) || !BeginStep()) return;
    DrawAbove(*_leftPage, *_rightPage);
    _leftPage->AutoTurnPage(CornerOrigin::BottomLeft, durationMs);
}

} // namespace Morvanel::UI::Controls::FlipBook
