/*
 * Scrolls one content element behind a viewport and draws two bars and a corner from five
 * rectangles. Measuring decides which bars show; arranging then stores the viewport and extent,
 * clamps the offsets and places content and bars from them. The wheel, a thumb drag, a track press
 * and BringIntoView go through the two ScrollTo methods, which change an offset and ask for a new
 * arrange. Their limits are therefore the sizes of the last arrange.
 */
#include "ScrollViewer.h"

#include "Rectangle.h"

#include <algorithm>

namespace toolkit {

namespace {

// Hidden and Disabled both give false; Auto needs content strictly larger than the viewport, so an
// exact fit shows no bar.
bool Shown(ScrollBarVisibility v, double extent, double viewport) {
    return v == ScrollBarVisibility::Visible || (v == ScrollBarVisibility::Auto && extent > viewport);
}

// Thumb position and length along a track.
std::pair<double, double> Thumb(double track, double viewport, double extent, double offset) {
    // Content that fits gets a thumb as long as its track, which also keeps the divisor below
    // above zero.
    if (extent <= viewport || track <= 0) return {0, track};
    // The length is the visible share of the track, but at least 16 px, or the whole track when
    // that is shorter. Track 100, viewport 100, extent 400 and offset 150 give length 25 and
    // position 75 * 150 / 300 = 37.5.
    const double length = std::clamp(track * viewport / extent, std::min(16.0, track), track);
    const double scrollable = extent - viewport;
    return {(track - length) * std::clamp(offset / scrollable, 0.0, 1.0), length};
}

} // namespace

ScrollViewer::ScrollViewer() {
    auto make = [this](Color c) {
        auto r = std::make_shared<Rectangle>();
        r->SetFill(SolidBrush(c));
        AdoptChild(*r);
        return r;
    };
    vTrack_ = make(Color::FromUInt(0xFFE8E8E8));
    vThumb_ = make(Color::FromUInt(0xFFA0A0A0));
    hTrack_ = make(Color::FromUInt(0xFFE8E8E8));
    hThumb_ = make(Color::FromUInt(0xFFA0A0A0));
    corner_ = make(Color::FromUInt(0xFFE8E8E8));
    for (bool horizontal : {false, true}) {
        Rectangle& thumb = horizontal ? *hThumb_ : *vThumb_;
        thumb.MouseLeftButtonDown += [this, horizontal, &thumb](MouseButtonEventArgs& e) {
            if (!thumb.CaptureMouse()) return;
            dragging_ = true;
            dragHorizontal_ = horizontal;
            // Taken relative to the viewer, because the thumb itself moves during the drag.
            // dragStartY_ holds the X coordinate when the drag is horizontal.
            const Point p = e.GetPosition(this);
            dragStartY_ = horizontal ? p.X : p.Y;
            dragStartOffset_ = horizontal ? hOffset_ : vOffset_;
            e.Handled = true;
        };
        thumb.MouseMove += [this, horizontal](MouseEventArgs& e) {
            if (!dragging_ || dragHorizontal_ != horizontal) return;
            const Point p = e.GetPosition(this);
            const double track = horizontal ? viewport_.Width : viewport_.Height;
            const double viewport = track;
            const double extent = horizontal ? extent_.Width : extent_.Height;
            const auto [pos, length] = Thumb(track, viewport, extent, 0);
            (void)pos;
            // A thumb that fills its track has no room to move, and the division below would be by
            // zero.
            if (track - length <= 0) return;
            // The whole move since the press is scaled from thumb travel to content travel, so
            // clamping at an end builds up no error. With track 100, extent 400 and length 25, 10
            // px of pointer scroll 10 * 300 / 75 = 40.
            const double delta =
                ((horizontal ? p.X : p.Y) - dragStartY_) * (extent - viewport) / (track - length);
            if (horizontal)
                ScrollToHorizontalOffset(dragStartOffset_ + delta);
            else
                ScrollToVerticalOffset(dragStartOffset_ + delta);
        };
        thumb.MouseLeftButtonUp += [this, &thumb](MouseButtonEventArgs& e) {
            if (!dragging_) return;
            dragging_ = false;
            thumb.ReleaseMouseCapture();
            e.Handled = true;
        };
        // A capture lost without a release (the page lost the pointer) ends the drag as well.
        thumb.LostMouseCapture += [this] { dragging_ = false; };
        Rectangle& track = horizontal ? *hTrack_ : *vTrack_;
        track.MouseLeftButtonDown += [this, horizontal](MouseButtonEventArgs& e) {
            // A press on the track pages towards the pointer.
            const Point p = e.GetPosition(horizontal ? hThumb_.get() : vThumb_.get());
            // The position is relative to the thumb: negative lies before it and goes back one
            // viewport, anything else goes forward.
            if (horizontal)
                ScrollToHorizontalOffset(hOffset_ + (p.X < 0 ? -1 : 1) * viewport_.Width);
            else
                ScrollToVerticalOffset(vOffset_ + (p.Y < 0 ? -1 : 1) * viewport_.Height);
            e.Handled = true;
        };
    }
    MouseWheel += [this](MouseWheelEventArgs& e) { OnWheel(e); };
}

ScrollViewer::~ScrollViewer() {
    for (auto* r : {vTrack_.get(), vThumb_.get(), hTrack_.get(), hThumb_.get(), corner_.get()})
        OrphanChild(*r);
}

void ScrollViewer::OnWheel(MouseWheelEventArgs& e) {
    // A wheel turn that has nothing to scroll stays unhandled; one at the end of a scrollable
    // range is still marked handled below.
    if (vBar_ == ScrollBarVisibility::Disabled || ScrollableHeight() <= 0) return;
    ScrollToVerticalOffset(vOffset_ - e.Delta);
    e.Handled = true;
}

std::size_t ScrollViewer::VisualChildCount() const {
    return (Content() ? 1 : 0) + 5;
}

// Puts the content first, when there is any, then the five bar parts; VisualChildCount must stay
// in step. Index 2 is the vertical thumb with content and the horizontal track without.
Element* ScrollViewer::VisualChild(std::size_t i) const {
    if (Content()) {
        if (i == 0) return Content().get();
        --i;
    }
    switch (i) {
    case 0:
        return vTrack_.get();
    case 1:
        return vThumb_.get();
    case 2:
        return hTrack_.get();
    case 3:
        return hThumb_.get();
    default:
        return corner_.get();
    }
}

void ScrollViewer::SetVerticalScrollBarVisibility(ScrollBarVisibility v) {
    if (vBar_ == v) return;
    vBar_ = v;
    InvalidateMeasure();
}

void ScrollViewer::SetHorizontalScrollBarVisibility(ScrollBarVisibility v) {
    if (hBar_ == v) return;
    hBar_ = v;
    InvalidateMeasure();
}

double ScrollViewer::ScrollableWidth() const {
    return std::max(0.0, extent_.Width - viewport_.Width);
}
double ScrollViewer::ScrollableHeight() const {
    return std::max(0.0, extent_.Height - viewport_.Height);
}

void ScrollViewer::ScrollToVerticalOffset(double offset) {
    const double v = std::clamp(offset, 0.0, ScrollableHeight());
    if (v == vOffset_) return;
    vOffset_ = v;
    InvalidateArrange();
}

void ScrollViewer::BringIntoView(const Element& descendant) {
    const Element* content = Content().get();
    if (!content) return;
    const Rect r = descendant.TransformToVisual(content).TransformBounds(
        {0, 0, descendant.LayoutRect().Width, descendant.LayoutRect().Height});
    if (r.Y + r.Height > vOffset_ + viewport_.Height)
        ScrollToVerticalOffset(r.Y + r.Height - viewport_.Height);
    // Tested last and against the updated offset, so the top wins for a tall descendant: with
    // viewport 100, top 200 and height 150, the first step scrolls to 250 and this one back to
    // 200.
    if (r.Y < vOffset_) ScrollToVerticalOffset(r.Y);
}

void ScrollViewer::ScrollToHorizontalOffset(double offset) {
    const double v = std::clamp(offset, 0.0, ScrollableWidth());
    if (v == hOffset_) return;
    hOffset_ = v;
    InvalidateArrange();
}

void ScrollViewer::SetScrollBarSize(double px) {
    if (barSize_ == px) return;
    barSize_ = px;
    InvalidateMeasure();
}

void ScrollViewer::SetVerticalBarBrushes(BrushPtr track, BrushPtr thumb) {
    vTrack_->SetFill(std::move(track));
    vThumb_->SetFill(std::move(thumb));
}

void ScrollViewer::SetHorizontalBarBrushes(BrushPtr track, BrushPtr thumb) {
    hTrack_->SetFill(std::move(track));
    hThumb_->SetFill(std::move(thumb));
}

void ScrollViewer::SetCornerBrush(BrushPtr corner) {
    corner_->SetFill(std::move(corner));
}

// Pulls the offsets back into range when the content has shrunk or the viewport has grown. It
// writes the fields directly because it runs inside an arrange, where the ScrollTo methods would
// ask for another.
void ScrollViewer::Clamp() {
    vOffset_ = std::clamp(vOffset_, 0.0, ScrollableHeight());
    hOffset_ = std::clamp(hOffset_, 0.0, ScrollableWidth());
}

Size ScrollViewer::MeasureOverride(Size available) {
    for (auto* r : {vTrack_.get(), vThumb_.get(), hTrack_.get(), hThumb_.get(), corner_.get()})
        r->Measure({0, 0});
    vShown_ = vBar_ == ScrollBarVisibility::Visible;
    hShown_ = hBar_ == ScrollBarVisibility::Visible;
    Size extent;
    // Showing one bar shrinks the viewport and can call for the other, so this repeats until the
    // flags settle. With both bars Auto and 18 px wide, 100 x 100 available and content 90 x 150,
    // the first pass shows the vertical bar, the second has 82 px of width and shows the
    // horizontal one, and the third changes nothing.
    for (int pass = 0; pass < 3; ++pass) {
        const Size viewport{std::max(0.0, available.Width - (vShown_ ? barSize_ : 0)),
                            std::max(0.0, available.Height - (hShown_ ? barSize_ : 0))};
        extent = {};
        if (Content()) {
            Content()->Measure({hBar_ == ScrollBarVisibility::Disabled ? viewport.Width : Infinity,
                                vBar_ == ScrollBarVisibility::Disabled ? viewport.Height : Infinity});
            extent = Content()->DesiredSize();
        }
        const bool v = Shown(vBar_, extent.Height, viewport.Height);
        const bool h = Shown(hBar_, extent.Width, viewport.Width);
        if (v == vShown_ && h == hShown_) break;
        vShown_ = v;
        hShown_ = h;
    }
    // The viewer wants its content's size, but never more than it is offered: it scrolls instead.
    return {std::min(available.Width, extent.Width + (vShown_ ? barSize_ : 0)),
            std::min(available.Height, extent.Height + (hShown_ ? barSize_ : 0))};
}

Size ScrollViewer::ArrangeOverride(Size finalSize) {
    viewport_ = {std::max(0.0, finalSize.Width - (vShown_ ? barSize_ : 0)),
                 std::max(0.0, finalSize.Height - (hShown_ ? barSize_ : 0))};
    extent_ = Content() ? Content()->DesiredSize() : Size{};
    // Reads the two sizes just stored, and must come before the content and thumbs are placed by
    // the offsets.
    Clamp();
    if (Content()) {
        const double w = hBar_ == ScrollBarVisibility::Disabled ? viewport_.Width
                                                                : std::max(viewport_.Width, extent_.Width);
        const double h = vBar_ == ScrollBarVisibility::Disabled ? viewport_.Height
                                                                : std::max(viewport_.Height, extent_.Height);
        // The negative position shifts the content against the scroll direction; its slot is never
        // smaller than the viewport.
        ArrangeChild(*Content(), {-hOffset_, -vOffset_, w, h});
    }
    ArrangeBars(finalSize);
    return finalSize;
}

void ScrollViewer::ArrangeBars(Size) {
    if (vShown_) {
        const auto [pos, length] = Thumb(viewport_.Height, viewport_.Height, extent_.Height, vOffset_);
        ArrangeChild(*vTrack_, {viewport_.Width, 0, barSize_, viewport_.Height});
        // The thumb is inset 2 px on both sides of the track, so an 18 px bar has a 14 px thumb.
        ArrangeChild(*vThumb_, {viewport_.Width + 2, pos, std::max(0.0, barSize_ - 4), length});
    } else {
        ArrangeChild(*vTrack_, {});
        ArrangeChild(*vThumb_, {});
    }
    if (hShown_) {
        const auto [pos, length] = Thumb(viewport_.Width, viewport_.Width, extent_.Width, hOffset_);
        ArrangeChild(*hTrack_, {0, viewport_.Height, viewport_.Width, barSize_});
        ArrangeChild(*hThumb_, {pos, viewport_.Height + 2, length, std::max(0.0, barSize_ - 4)});
    } else {
        ArrangeChild(*hTrack_, {});
        ArrangeChild(*hThumb_, {});
    }
    ArrangeChild(*corner_,
                 vShown_ && hShown_ ? Rect{viewport_.Width, viewport_.Height, barSize_, barSize_} : Rect{});
}

} // namespace toolkit
