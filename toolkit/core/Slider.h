#pragma once

#include "Control.h"

#include <string>

namespace toolkit {

class Rectangle;

// A value between Minimum and Maximum set by dragging its thumb along the track (vertical: Maximum at
// the top). ValueChanged follows every change. The tooltip text is shown by the backend on hover.
class Slider : public Control {
public:
    Slider();
    ~Slider() override;

    double Minimum() const { return min_; }
    double Maximum() const { return max_; }
    void SetRange(double minimum, double maximum);
    double Value() const { return value_; }
    // Clamped to the range.
    void SetValue(double v);
    toolkit::Orientation Orientation() const { return orientation_; }
    void SetOrientation(toolkit::Orientation o);
    const std::string& ToolTip() const { return tooltip_; }
    void SetToolTip(std::string text);
    void SetThumbBrush(BrushPtr b);

    Event<double /*old*/, double /*new*/> ValueChanged;

    std::size_t VisualChildCount() const override { return 1; }
    Element* VisualChild(std::size_t) const override;

protected:
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;

private:
    static constexpr double ThumbLength = 10;
    void DragTo(Point local);
    double min_ = 0, max_ = 10, value_ = 0;
    toolkit::Orientation orientation_ = Orientation::Horizontal;
    std::string tooltip_;
    std::shared_ptr<Rectangle> thumb_;
    bool dragging_ = false;
};

} // namespace toolkit
