/*
 * Turns pointer positions into a value and the value back into a thumb position. Mouse handlers
 * pass the pointer to DragTo, which calls SetValue; that clamps, asks for an arrange and raises
 * ValueChanged, and ArrangeOverride then moves the thumb. DragTo and ArrangeOverride must stay
 * inverse to each other.
 */
#include "Slider.h"

#include "Rectangle.h"

#include <algorithm>

namespace toolkit {

Slider::Slider() : thumb_(std::make_shared<Rectangle>()) {
    SetIsTabStop(true);
    SetTakesMouse(true);
    thumb_->SetFill(SolidBrush(Color::FromUInt(0xFFC0C0C0)));
    // Lets the press reach the slider itself, whose handlers do the dragging.
    thumb_->SetIsHitTestVisible(false);
    AdoptChild(*thumb_);
    MouseLeftButtonDown += [this](MouseButtonEventArgs& e) {
        if (!IsEnabled()) return;
        // Without capture the press still sets the value below, but later moves are ignored.
        dragging_ = CaptureMouse();
        DragTo(e.GetPosition(this));
        e.Handled = true;
    };
    MouseMove += [this](MouseEventArgs& e) {
        if (dragging_) DragTo(e.GetPosition(this));
    };
    MouseLeftButtonUp += [this](MouseButtonEventArgs& e) {
        if (!dragging_) return;
        dragging_ = false;
        ReleaseMouseCapture();
        e.Handled = true;
    };
    LostMouseCapture += [this] { dragging_ = false; };
}

Slider::~Slider() {
    OrphanChild(*thumb_);
}

Element* Slider::VisualChild(std::size_t) const {
    return thumb_.get();
}

void Slider::SetRange(double minimum, double maximum) {
    min_ = minimum;
    max_ = std::max(minimum, maximum);
    InvalidateArrange();
    // Clamps the old value into the new range, raising ValueChanged only if it moves. The arrange
    // is requested separately, as an unchanged value can still sit at a new place.
    SetValue(value_);
}

void Slider::SetValue(double v) {
    v = std::clamp(v, min_, max_);
    if (v == value_) return;
    const double old = value_;
    value_ = v;
    InvalidateArrange();
    // Raised after value_ is stored, so handlers that call Value() read the new one.
    ValueChanged.Raise(old, v);
}

void Slider::SetOrientation(toolkit::Orientation o) {
    if (orientation_ == o) return;
    orientation_ = o;
    InvalidateMeasure();
}

void Slider::SetToolTip(std::string text) {
    if (tooltip_ == text) return;
    tooltip_ = std::move(text);
    MarkDirty(DirtyTooltip);
}

void Slider::SetThumbBrush(BrushPtr b) {
    thumb_->SetFill(std::move(b));
}

void Slider::DragTo(Point local) {
    const bool vertical = orientation_ == Orientation::Vertical;
    const double length = (vertical ? RenderSize().Height : RenderSize().Width) - ThumbLength;
    if (length <= 0) return;
    // Half a thumb is taken off so that the thumb centres on the pointer. At width 110, x = 55
    // gives (55 - 5) / 100 = 0.5, which is 5 in a range of 0 to 10.
    const double along = std::clamp(((vertical ? local.Y : local.X) - ThumbLength / 2) / length, 0.0, 1.0);
    SetValue(vertical ? max_ - along * (max_ - min_) : min_ + along * (max_ - min_));
}

Size Slider::MeasureOverride(Size) {
    thumb_->Measure({0, 0});
    return {ThumbLength, ThumbLength};
}

Size Slider::ArrangeOverride(Size finalSize) {
    const double range = max_ - min_;
    // An empty range puts the ratio at 0 instead of dividing by zero.
    const double ratio = range > 0 ? (value_ - min_) / range : 0;
    if (orientation_ == Orientation::Vertical) {
        const double y = (1 - ratio) * std::max(0.0, finalSize.Height - ThumbLength);
        ArrangeChild(*thumb_, {0, y, finalSize.Width, ThumbLength});
    } else {
        const double x = ratio * std::max(0.0, finalSize.Width - ThumbLength);
        ArrangeChild(*thumb_, {x, 0, ThumbLength, finalSize.Height});
    }
    return finalSize;
}

void Slider::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    Control::EmitContent(batch, dirty);
    if (dirty & DirtyTooltip)
        if (dirty != DirtyAll || !tooltip_.empty()) batch.push_back({OpCode::Tooltip, Id(), tooltip_});
}

} // namespace toolkit
