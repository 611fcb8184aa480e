#include "StoryScroller.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/TextBlock.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Morvanel::UI::Controls {

namespace {

// The height of a block the scroller may drop, or none for a child it passes over: a section grid
// headed by its text line, or by an art block's text column.
std::optional<double> MeasuredHeight(const toolkit::Element& child) {
    const auto* grid = dynamic_cast<const toolkit::Grid*>(&child);
    if (!grid || grid->Children().Empty()) return std::nullopt;
    const toolkit::Element& first = *grid->Children()[0];
    if (const auto* text = dynamic_cast<const toolkit::TextBlock*>(&first)) return text->TextHeight();
    if (const auto* column = dynamic_cast<const toolkit::StackPanel*>(&first)) {
        double height = 0;
        for (const auto& line : column->Children())
            if (const auto* text = dynamic_cast<const toolkit::TextBlock*>(line.get()))
                height += text->TextHeight();
        return height;
    }
    return std::nullopt;
}

} // namespace

StoryScroller::StoryScroller()
    : _layoutRoot(std::make_shared<toolkit::Canvas>()),
      _contentPanel(std::make_shared<toolkit::StackPanel>()),
      _viewportHeight(Settings::BookPageInnerContentHeight) {
    const double width = Settings::BookPageInnerContentWidth;
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetWidth(width);
    _layoutRoot->SetClip(toolkit::Geometry::FromRect({0, 0, width, _viewportHeight}));
    _contentPanel->SetName("ContentPanel");
    _contentPanel->SetWidth(width);
    _layoutRoot->Children().Add(_contentPanel);
    SetContent(_layoutRoot);
    SetWidth(width);
    SetHeight(_viewportHeight);
    SetMargin({Settings::BookPageInnerContentOffsetLeft, Settings::BookPageInnerContentOffsetTop, 0, 0});
    // In the page's content area, which is centred on the page: the text starts below the header line.
    SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    _contentPanel->SizeChanged += [this](const toolkit::SizeChangedEventArgs& args) {
        if (!_skipSizeChange) OnContentSizeChanged(args.NewSize.Height);
    };
}

void StoryScroller::AddSection(const toolkit::ElementPtr& hostGridScroll, double height) {
    _contentHeight += height;
    if (_contentHeight > 0) {
        _skipSizeChange = true;
        RemovePastTextBlocks();
        _skipSizeChange = false;
    }
    _contentPanel->Children().Add(hostGridScroll);
}

void StoryScroller::Clear() {
    if (_scrollStoryboard) {
        _scrollStoryboard->Stop();
        _scrollStoryboard.Reset();
    }
    _contentPanel->Children().Clear();
    _contentHeight = 0;
    SetYOffset(0);
}

void StoryScroller::CorrectYOffset() {
    if (-_contentYOffset + _viewportHeight > _contentHeight)
        _contentYOffset = _viewportHeight - _contentHeight;
    if (_contentYOffset > 0) _contentYOffset = 0;
}

double StoryScroller::AmountToScroll() {
    CorrectYOffset();
    return _contentYOffset - _viewportHeight + _contentHeight;
}

void StoryScroller::SetYOffset(double offset) {
    _contentYOffset = offset;
    CorrectYOffset();
    toolkit::Canvas::SetTop(*_contentPanel, _contentYOffset);
}

void StoryScroller::OnContentSizeChanged(double height) {
    _contentHeight = height;
    if (AmountToScroll() > 0) StartScroll();
}

void StoryScroller::StartScroll() {
    const double amount = AmountToScroll();
    if (amount <= 0) return;
    if (!Current::Game::IsScrollLimitEnabled) {
        SetYOffset(_contentYOffset - amount);
        return;
    }
    if (_scrollStoryboard) return;
    _scrollStoryboard = toolkit::Owned<toolkit::Storyboard>::Make(StepMs);
    _scrollStoryboard->Completed += [this] { ScrollStep(); };
    _scrollStoryboard->Begin();
}

void StoryScroller::ScrollStep() {
    _scrollStoryboard->Stop();
    SetYOffset(_contentYOffset - std::min(Settings::ScrollSpeed, AmountToScroll()));
    if (AmountToScroll() > 0) {
        _scrollStoryboard->Begin();
    } else {
        _scrollStoryboard.Reset();
    }
}

void StoryScroller::RemovePastTextBlocks() {
    const double total = _contentHeight;
    const double keep = 2 * Settings::BookPageInnerContentHeight;
    auto& children = _contentPanel->Children();
    std::vector<toolkit::ElementPtr> marked;
    double running = 0;
    double removed = 0;
    toolkit::ElementPtr previous;
    double previousHeight = 0;
    for (const toolkit::ElementPtr& child : children) {
        if (previous && total - running > keep) {
            marked.push_back(previous);
            removed += previousHeight;
        }
        previous = nullptr;
        if (const std::optional<double> height = MeasuredHeight(*child)) {
            running += *height;
            previous = child;
            previousHeight = *height;
        } else if (const auto* spacer = dynamic_cast<const toolkit::Rectangle*>(child.get())) {
            running += toolkit::IsAuto(spacer->Height()) ? 0 : spacer->Height();
        }
    }
    for (const toolkit::ElementPtr& grid : marked)
        children.Remove(*grid);
    if (marked.empty()) return;

    std::shared_ptr<toolkit::Rectangle> spacer;
    if (!children.Empty()) spacer = std::dynamic_pointer_cast<toolkit::Rectangle>(children[0]);
    if (!spacer) {
        spacer = std::make_shared<toolkit::Rectangle>();
        spacer->SetStrokeThickness(1);
        spacer->SetWidth(100);
        spacer->SetHeight(0);
        children.Insert(0, spacer);
    }
    spacer->SetHeight(spacer->Height() + removed);
}

} // namespace Morvanel::UI::Controls
