#pragma once

#include "ContentControl.h"

namespace toolkit {

class Rectangle;

// Shows its content through a viewport that clips it, scrolled by offsets. The vertical and
// horizontal bars (a track and a draggable thumb, ScrollBarSize px wide) are Hidden, Auto (shown
// when the content is larger than the viewport), Visible or Disabled (no scrolling in that direction:
// the content is measured to the viewport). Hidden still scrolls in code.
class ScrollViewer : public ContentControl {
public:
    ScrollViewer();
    ~ScrollViewer() override;

    ScrollBarVisibility VerticalScrollBarVisibility() const { return vBar_; }
    void SetVerticalScrollBarVisibility(ScrollBarVisibility v);
    ScrollBarVisibility HorizontalScrollBarVisibility() const { return hBar_; }
    void SetHorizontalScrollBarVisibility(ScrollBarVisibility v);

    double VerticalOffset() const { return vOffset_; }
    double HorizontalOffset() const { return hOffset_; }
    // Offsets are clamped to 0 .. Scrollable (after layout).
    void ScrollToVerticalOffset(double offset);
    void ScrollToHorizontalOffset(double offset);
    // Scrolls (vertically) the least that shows the whole of `descendant`, or its top when it is
    // taller than the viewport.
    void BringIntoView(const Element& descendant);
    using Element::BringIntoView;
    double ViewportWidth() const { return viewport_.Width; }
    double ViewportHeight() const { return viewport_.Height; }
    double ExtentWidth() const { return extent_.Width; }
    double ExtentHeight() const { return extent_.Height; }
    double ScrollableWidth() const;
    double ScrollableHeight() const;
    bool ComputedVerticalScrollBarVisible() const { return vShown_; }
    bool ComputedHorizontalScrollBarVisible() const { return hShown_; }

    // Bar look.
    double ScrollBarSize() const { return barSize_; }
    void SetScrollBarSize(double px);
    // Each bar has its own paint (a theme may give the two bars different styles); the corner cell
    // between them shows while both are.
    void SetVerticalBarBrushes(BrushPtr track, BrushPtr thumb);
    void SetHorizontalBarBrushes(BrushPtr track, BrushPtr thumb);
    void SetCornerBrush(BrushPtr corner);

    std::size_t VisualChildCount() const override;
    Element* VisualChild(std::size_t i) const override;
    bool CanFocus() const override { return false; }

protected:
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;
    bool ClipsToBounds() const override { return true; }
    void OnBringIntoView(const Element& descendant) override { BringIntoView(descendant); }

private:
    void Clamp();
    void ArrangeBars(Size finalSize);
    void OnWheel(MouseWheelEventArgs& e);

    ScrollBarVisibility vBar_ = ScrollBarVisibility::Visible;
    ScrollBarVisibility hBar_ = ScrollBarVisibility::Disabled;
    double vOffset_ = 0, hOffset_ = 0;
    Size viewport_, extent_;
    bool vShown_ = false, hShown_ = false;
    double barSize_ = 18;
    std::shared_ptr<Rectangle> vTrack_, vThumb_, hTrack_, hThumb_, corner_;
    bool dragging_ = false;
    double dragStartY_ = 0, dragStartOffset_ = 0;
    bool dragHorizontal_ = false;
};

} // namespace toolkit
