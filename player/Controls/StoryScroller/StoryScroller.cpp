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
    : layoutRoot_(std::make_shared<toolkit::Canvas>()),
      contentPanel_(std::make_shared<toolkit::StackPanel>()),
      viewportHeight_(Settings::BookPageInnerContentHeight) {
    const double width = Settings::BookPageInnerContentWidth;
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetWidth(width);
    layoutRoot_->SetClip(toolkit::Geometry::FromRect({0, 0, width, viewportHeight_}));
    contentPanel_->SetName("ContentPanel");
    contentPanel_->SetWidth(width);
    layoutRoot_->Children().Add(contentPanel_);
    SetContent(layoutRoot_);
    SetWidth(width);
    SetHeight(viewportHeight_);
    SetMargin({Settings::BookPageInnerContentOffsetLeft, Settings::BookPageInnerContentOffsetTop, 0, 0});
    // In the page's content area, which is centred on the page: the text starts below the header line.
    SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    contentPanel_->SizeChanged += [this](const toolkit::SizeChangedEventArgs& args) {
        if (!skipSizeChange_) OnContentSizeChanged(args.NewSize.Height);
    };
    trim_ = toolkit::Owned<toolkit::DispatcherTimer>::Make();
    trim_->SetInterval(StepMs);
    trim_->Tick += [this] { Trim(); };
}

void StoryScroller::AddSection(const toolkit::ElementPtr& hostGridScroll, double height,
                               std::shared_ptr<const void> owner) {
    contentHeight_ += height;
    // The blocks to drop lie far above the view: they go a scroll step's time later, in a task of their
    // own, so that a turn only adds its text; without the scroll limit (a restored game's replay, which
    // jumps) they go as the text comes.
    if (contentHeight_ > 0) {
        if (!Current::Game::IsScrollLimitEnabled)
            Trim();
        else if (!trim_->IsEnabled())
            trim_->Start();
    }
    if (owner) owners_.emplace(hostGridScroll.get(), std::move(owner));
    contentPanel_->Children().Insert(TextEndIndex(), hostGridScroll);
}

void StoryScroller::Trim() {
    trim_->Stop();
    skipSizeChange_ = true;
    RemovePastTextBlocks();
    skipSizeChange_ = false;
}

std::size_t StoryScroller::TextEndIndex() const {
    const auto& children = contentPanel_->Children();
    // The text end stands last, or close to it: looked for from the end.
    if (textEnd_)
        for (std::size_t i = children.Count(); i-- > 0;)
            if (children[i] == textEnd_) return i;
    return children.Count();
}

void StoryScroller::Clear() {
    if (scrollStoryboard_) {
        scrollStoryboard_->Stop();
        scrollStoryboard_.Reset();
    }
    trim_->Stop();
    contentPanel_->Children().Clear();
    owners_.clear();
    contentHeight_ = 0;
    SetYOffset(0);
}

void StoryScroller::CorrectYOffset() {
    if (-contentYOffset_ + viewportHeight_ > contentHeight_)
        contentYOffset_ = viewportHeight_ - contentHeight_;
    if (contentYOffset_ > 0) contentYOffset_ = 0;
}

double StoryScroller::AmountToScroll() {
    CorrectYOffset();
    return contentYOffset_ - viewportHeight_ + contentHeight_;
}

void StoryScroller::SetYOffset(double offset) {
    contentYOffset_ = offset;
    CorrectYOffset();
    toolkit::Canvas::SetTop(*contentPanel_, contentYOffset_);
}

void StoryScroller::OnContentSizeChanged(double height) {
    contentHeight_ = height;
    if (AmountToScroll() > 0) StartScroll();
}

void StoryScroller::StartScroll() {
    const double amount = AmountToScroll();
    if (amount <= 0) return;
    if (!Current::Game::IsScrollLimitEnabled) {
        SetYOffset(contentYOffset_ - amount);
        return;
    }
    if (scrollStoryboard_) return;
    scrollStoryboard_ = toolkit::Owned<toolkit::Storyboard>::Make(StepMs);
    scrollStoryboard_->Completed += [this] { ScrollStep(); };
    scrollStoryboard_->Begin();
}

void StoryScroller::ScrollStep() {
    scrollStoryboard_->Stop();
    SetYOffset(contentYOffset_ - std::min(Settings::ScrollSpeed, AmountToScroll()));
    if (AmountToScroll() > 0) {
        scrollStoryboard_->Begin();
    } else {
        scrollStoryboard_.Reset();
    }
}

void StoryScroller::RemovePastTextBlocks() {
    const double total = contentHeight_;
    const double keep = 2 * Settings::BookPageInnerContentHeight;
    auto& children = contentPanel_->Children();
    std::vector<toolkit::ElementPtr> marked;
    double running = 0;
    double removed = 0;
    toolkit::ElementPtr previous;
    double previousHeight = 0;
    const std::size_t end = TextEndIndex();
    for (std::size_t i = 0; i < end; ++i) {
        const toolkit::ElementPtr& child = children[i];
        if (previous && total - running > keep) {
            marked.push_back(previous);
            removed += previousHeight;
        }
        // The running height only grows: nothing further down can go (sections come one at a time, so
        // this stops after the few blocks that leave instead of walking the whole page).
        if (total - running <= keep) break;
        previous = nullptr;
        if (const std::optional<double> height = MeasuredHeight(*child)) {
            running += *height;
            previous = child;
            previousHeight = *height;
        } else if (const auto* spacer = dynamic_cast<const toolkit::Rectangle*>(child.get())) {
            running += toolkit::IsAuto(spacer->Height()) ? 0 : spacer->Height();
        }
    }
    for (const toolkit::ElementPtr& grid : marked) {
        children.Remove(*grid);
        owners_.erase(grid.get());
    }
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
