#pragma once

#include "Control.h"

namespace toolkit {

// A control with one child, which can be set, read or cleared (flip slots, user controls).
class ContentControl : public Control {
public:
    ContentControl();
    ~ContentControl() override;

    const ElementPtr& Content() const { return content_; }
    // Replaces the child; nullptr clears it. Throws std::invalid_argument if `e` has another parent.
    virtual void SetContent(ElementPtr e);

    std::size_t VisualChildCount() const override { return content_ ? 1 : 0; }
    Element* VisualChild(std::size_t) const override { return content_.get(); }

protected:
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;

private:
    ElementPtr content_;
};

// A view built in code; by convention its content is a Grid named "LayoutRoot".
class UserControl : public ContentControl {
public:
    UserControl() = default;
};

} // namespace toolkit
