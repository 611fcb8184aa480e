#pragma once

#include "Button.h"

#include <string>

namespace toolkit {

class Ellipse;

// A check ring with a caption; checking one unchecks the others of the same group in the same tree.
// Clicking an unchecked button checks it.
class RadioButton : public Button {
public:
    RadioButton();
    ~RadioButton() override;

    const std::string& GroupName() const { return group_; }
    void SetGroupName(std::string g) { group_ = std::move(g); }
    bool IsChecked() const { return checked_; }
    void SetIsChecked(bool v);

    Event<> Checked;
    Event<> Unchecked;

    std::size_t VisualChildCount() const override;
    Element* VisualChild(std::size_t i) const override;

protected:
    void OnClick() override;
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;

private:
    static constexpr double RingSize = 14;
    static constexpr double RingGap = 4;
    std::string group_;
    bool checked_ = false;
    std::shared_ptr<Ellipse> ring_, dot_;
};

} // namespace toolkit
