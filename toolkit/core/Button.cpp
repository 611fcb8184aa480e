/*
 * Turns mouse and key input into clicks and manages two optional visuals, a caption and a ring. A
 * mouse press captures the mouse, and its release clicks only if still over the enabled button.
 * Both routes end in OnClick, which subclasses can override.
 */
#include "Button.h"

#include "Rectangle.h"
#include "TextBlock.h"

#include <algorithm>

namespace toolkit {

Button::Button() {
    SetIsTabStop(true);
    SetTakesMouse(true);
    MouseLeftButtonDown += [this](MouseButtonEventArgs& e) {
        if (!IsEnabled()) return;
        e.Handled = true;
        CaptureMouse();
        SetPressed(true);
    };
    MouseLeftButtonUp += [this](MouseButtonEventArgs& e) {
        if (!IsPressed()) return;
        e.Handled = true;
        SetPressed(false);
        // Read before the capture is released, so that the release cannot affect the answer.
        const bool over = IsMouseOver();
        ReleaseMouseCapture();
        if (over && IsEnabled()) OnClick();
    };
    // Losing the capture midway cancels the press, so a later release does not click.
    LostMouseCapture += [this] { SetPressed(false); };
    KeyDown += [this](KeyEventArgs& e) {
        if (!e.PressesButton(this)) return;
        e.Handled = true;
        Press();
    };
}

void Button::Press() {
    if (IsEnabled()) OnClick();
}

Button::~Button() {
    if (ring_) OrphanChild(*ring_);
}

void Button::SetContent(ElementPtr e) {
    // caption_ does not own its block, so it is cleared when other content replaces it.
    if (!caption_ || e.get() != caption_) caption_ = nullptr;
    ContentControl::SetContent(std::move(e));
}

void Button::SetCaption(std::string text) {
    if (caption_) {
        caption_->SetText(std::move(text));
        return;
    }
    auto block = std::make_shared<TextBlock>(std::move(text));
    block->SetFont(Font());
    block->SetForeground(Foreground());
    block->SetHorizontalAlignment(HorizontalAlignment::Center);
    block->SetVerticalAlignment(VerticalAlignment::Center);
    TextBlock* raw = block.get();
    ContentControl::SetContent(std::move(block));
    caption_ = raw;
}

void Button::SetForeground(BrushPtr b) {
    Control::SetForeground(b);
    if (caption_) caption_->SetForeground(std::move(b));
}

void Button::SetFont(const toolkit::Font& f) {
    Control::SetFont(f);
    if (caption_) caption_->SetFont(f);
}

void Button::SetRing(BrushPtr b) {
    if (ringBrush_ == b) return;
    ringBrush_ = std::move(b);
    if (!ring_) {
        // Without a ring, clearing the brush needs no work. Once made, the ring stays a child and
        // only its stroke changes.
        if (!ringBrush_) return;
        ring_ = std::make_shared<Rectangle>();
        ring_->SetIsHitTestVisible(false);
        ring_->SetStrokeThickness(1);
        AdoptChild(*ring_);
        VisualChildrenChanged();
    }
    ring_->SetStroke(ringBrush_);
}

std::size_t Button::VisualChildCount() const {
    return ContentControl::VisualChildCount() + (ring_ ? 1 : 0);
}

Element* Button::VisualChild(std::size_t i) const {
    // The ring takes the index after the content's children.
    return i < ContentControl::VisualChildCount() ? ContentControl::VisualChild(i) : ring_.get();
}

Size Button::MeasureOverride(Size available) {
    // Measured with no space and left out of the result, so a ring never changes the button's
    // size.
    if (ring_) ring_->Measure({0, 0});
    return ContentControl::MeasureOverride(available);
}

Size Button::ArrangeOverride(Size finalSize) {
    ContentControl::ArrangeOverride(finalSize);
    if (ring_) {
        const Thickness& b = BorderThickness();
        // A corner radius of 4 gives 3, and 0.5 gives 0.
        const double radius = std::max(0.0, CornerRadius() - 1);
        ring_->SetRadius(radius, radius);
        ArrangeChild(*ring_, {b.Left, b.Top, std::max(0.0, finalSize.Width - b.Horizontal()),
                              std::max(0.0, finalSize.Height - b.Vertical())});
    }
    return finalSize;
}

void Button::OnClick() {
    Click.Raise();
}

} // namespace toolkit
