#pragma once

#include "Panel.h"

namespace toolkit {

// Children one after another, vertically (default) or horizontally, each at its desired length.
class StackPanel : public Panel {
public:
    StackPanel() = default;

    toolkit::Orientation Orientation() const { return orientation_; }
    void SetOrientation(toolkit::Orientation o);

protected:
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;

private:
    toolkit::Orientation orientation_ = Orientation::Vertical;
};

} // namespace toolkit
