/*
 * Lays out, paints and hit-tests a box around at most one child. Setters ignore an unchanged value
 * and otherwise mark only what it affects: paint, layout or both. Measuring adds thickness and
 * padding to the child's size, and arranging takes them off again.
 */
#include "Border.h"

#include <stdexcept>

namespace toolkit {

Border::~Border() {
    if (child_) OrphanChild(*child_);
}

void Border::SetChild(ElementPtr e) {
    ReplaceChild(child_, std::move(e));
}

void Border::SetBackground(BrushPtr b) {
    // Compares pointers, so an equal brush in another object still causes a redraw.
    if (background_ == b) return;
    background_ = std::move(b);
    MarkDirty(DirtyBackground);
}

void Border::SetBorderBrush(BrushPtr b) {
    if (borderBrush_ == b) return;
    borderBrush_ = std::move(b);
    MarkDirty(DirtyBorder);
}

void Border::SetBorderThickness(const Thickness& t) {
    if (thickness_ == t) return;
    thickness_ = t;
    // Thickness is both drawn and part of the size, so it needs a redraw and a new measure.
    MarkDirty(DirtyBorder);
    InvalidateMeasure();
}

void Border::SetCornerRadius(double r) {
    if (radius_ == r) return;
    radius_ = r;
    MarkDirty(DirtyBorder);
}

void Border::SetPadding(const Thickness& p) {
    if (padding_ == p) return;
    padding_ = p;
    InvalidateMeasure();
}

bool Border::HitTestSelf(Point local) const {
    if (!Rect{0, 0, LayoutRect().Width, LayoutRect().Height}.Contains(local)) return false;
    if (background_) return true;
    // The border itself takes the mouse where it is drawn.
    const Rect inner{thickness_.Left, thickness_.Top, LayoutRect().Width - thickness_.Horizontal(),
                     LayoutRect().Height - thickness_.Vertical()};
    // With thickness 2 on a 100 x 50 box, (1, 25) hits through the border brush, but (50, 25)
    // needs a background.
    return borderBrush_ && !inner.Contains(local);
}

Size Border::MeasureOverride(Size available) {
    const Size chrome{thickness_.Horizontal() + padding_.Horizontal(),
                      thickness_.Vertical() + padding_.Vertical()};
    Size d = chrome;
    if (child_) {
        // Clamped at zero for when the chrome alone exceeds the space.
        child_->Measure(
            {std::max(0.0, available.Width - chrome.Width), std::max(0.0, available.Height - chrome.Height)});
        d.Width += child_->DesiredSize().Width;
        d.Height += child_->DesiredSize().Height;
    }
    return d;
}

Size Border::ArrangeOverride(Size finalSize) {
    if (child_) {
        // With thickness 1 and padding 5, a 100 x 40 box gives the child {6, 6, 88, 28}.
        const double l = thickness_.Left + padding_.Left, t = thickness_.Top + padding_.Top;
        ArrangeChild(*child_, {l, t, std::max(0.0, finalSize.Width - l - thickness_.Right - padding_.Right),
                               std::max(0.0, finalSize.Height - t - thickness_.Bottom - padding_.Bottom)});
    }
    return finalSize;
}

void Border::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    EmitChrome(batch, dirty, background_, borderBrush_, thickness_, radius_);
}

} // namespace toolkit
