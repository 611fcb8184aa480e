#include "UCBook.h"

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
    _dataProvider = dataProvider;
    _currentSheetIndex = 0;
    RefreshSheetsContent();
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

bool UCBook::IsTurning() const {
    return _leftPage->Status() == PageStatus::TurnAnimation ||
           _rightPage->Status() == PageStatus::TurnAnimation;
}

bool UCBook::IsAnimating() const {
    const auto animating = [](const UCPage& page) {
        return page.Status() == PageStatus::TurnAnimation || page.Status() == PageStatus::DropAnimation;
    };
    return animating(*_leftPage) || animating(*_rightPage);
}

void UCBook::AnimateToNextPage(int durationMs) {
    if (!SheetModel(Count()).CanTurnForward(_currentSheetIndex) || IsAnimating()) return;
    DrawAbove(*_rightPage, *_leftPage);
    _rightPage->AutoTurnPage(CornerOrigin::BottomRight, durationMs);
}

void UCBook::AnimateToPreviousPage(int durationMs) {
    if (!SheetModel(Count()).CanTurnBack(_currentSheetIndex) || IsAnimating()) return;
    DrawAbove(*_leftPage, *_rightPage);
    _leftPage->AutoTurnPage(CornerOrigin::BottomLeft, durationMs);
}

} // namespace Morvanel::UI::Controls::FlipBook
