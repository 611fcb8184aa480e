/*
 * Declares an element that decorates a single optional child. Property setters feed the layout
 * overrides and EmitContent, while the visual-child methods expose the child for walking the tree.
 * Brushes are shared and immutable, so changing a paint means setting another brush.
 */
#pragma once

#include "Brush.h"
#include "Element.h"

namespace toolkit {

// One child inside a background, a border of some thickness and a corner radius.
class Border : public Element {
public:
    Border() = default;
    ~Border() override;

    const ElementPtr& Child() const { return child_; }
    void SetChild(ElementPtr e);
    const BrushPtr& Background() const { return background_; }
    void SetBackground(BrushPtr b);
    const BrushPtr& BorderBrush() const { return borderBrush_; }
    void SetBorderBrush(BrushPtr b);
    const Thickness& BorderThickness() const { return thickness_; }
    void SetBorderThickness(const Thickness& t);
    double CornerRadius() const { return radius_; }
    void SetCornerRadius(double r);
    const Thickness& Padding() const { return padding_; }
    void SetPadding(const Thickness& p);

    std::size_t VisualChildCount() const override { return child_ ? 1 : 0; }
    // The index is ignored because there is at most one child; the result is null when there is
    // none.
    Element* VisualChild(std::size_t) const override { return child_.get(); }
    bool HitTestSelf(Point local) const override;

protected:
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;

private:
    ElementPtr child_;
    // A null brush means that part does not count in hit testing.
    BrushPtr background_, borderBrush_;
    Thickness thickness_, padding_;
    double radius_ = 0;
};

} // namespace toolkit
