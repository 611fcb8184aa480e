/*
 * Builds a radio button from a content control plus two ellipses of its own, a ring and a dot that
 * shows only while checked. A click leads through OnClick to SetIsChecked, which switches the dot,
 * unchecks the rest of the group and raises the event. The ellipses are adopted in the
 * constructor, orphaned in the destructor and reported after the content as visual children.
 */
#include "RadioButton.h"

#include "Ellipse.h"
#include "Host.h"

#include <algorithm>

namespace toolkit {

RadioButton::RadioButton() : ring_(std::make_shared<Ellipse>()), dot_(std::make_shared<Ellipse>()) {
    ring_->SetStroke(SolidBrush(Color::FromUInt(0xFF404040)));
    ring_->SetFill(SolidBrush(Colors::White));
    dot_->SetFill(SolidBrush(Color::FromUInt(0xFF202020)));
    // Matches the initial checked_ = false; SetIsChecked(false) would return early and leave the
    // dot showing.
    dot_->SetVisibility(Visibility::Collapsed);
    AdoptChild(*ring_);
    AdoptChild(*dot_);
}

RadioButton::~RadioButton() {
    OrphanChild(*ring_);
    OrphanChild(*dot_);
}

std::size_t RadioButton::VisualChildCount() const {
    return ContentControl::VisualChildCount() + 2;
}

Element* RadioButton::VisualChild(std::size_t i) const {
    const std::size_t base = ContentControl::VisualChildCount();
    if (i < base) return ContentControl::VisualChild(i);
    // The dot follows the ring so that it is drawn over it.
    return i == base ? ring_.get() : dot_.get();
}

void RadioButton::SetIsChecked(bool v) {
    if (checked_ == v) return;
    // Set before the group is walked and the events are raised, so handlers already see the new
    // state.
    checked_ = v;
    dot_->SetVisibility(v ? Visibility::Visible : Visibility::Collapsed);
    if (v) {
        // Uncheck the others of the group: same group name in the same tree, or same parent when unnamed.
        Element* top = this;
        if (group_.empty())
            top = Parent() ? Parent() : this;
        else
            while (top->Parent())
                top = top->Parent();
        // Depth-first walk with an explicit stack. An unnamed group starts at the parent, and the
        // Parent() comparison below leaves out unnamed buttons nested deeper. Each button
        // unchecked takes the else branch and starts no walk of its own, so the others' Unchecked
        // events come before this button's Checked.
        std::vector<Element*> stack{top};
        while (!stack.empty()) {
            Element* e = stack.back();
            stack.pop_back();
            if (auto* r = dynamic_cast<RadioButton*>(e);
                r && r != this && r->group_ == group_ && (!group_.empty() || r->Parent() == Parent()))
                r->SetIsChecked(false);
            for (std::size_t i = 0, n = e->VisualChildCount(); i < n; ++i)
                if (Element* c = e->VisualChild(i)) stack.push_back(c);
        }
        Checked.Raise();
    } else {
        Unchecked.Raise();
    }
}

void RadioButton::OnClick() {
    // A click never unchecks: on a checked button only the base click handling runs.
    if (!IsChecked()) SetIsChecked(true);
    Button::OnClick();
}

Size RadioButton::MeasureOverride(Size available) {
    ring_->Measure({RingSize, RingSize});
    dot_->Measure({RingSize, RingSize});
    // Content of 50 by 20 gives 14 + 4 + 50 = 68 by 20; without content the ring's height and the
    // gap remain.
    Size d{RingSize + RingGap, RingSize};
    if (Content()) {
        Content()->Measure({std::max(0.0, available.Width - d.Width), available.Height});
        d.Width += Content()->DesiredSize().Width;
        d.Height = std::max(d.Height, Content()->DesiredSize().Height);
    }
    return d;
}

Size RadioButton::ArrangeOverride(Size finalSize) {
    // Centres the ring: at height 30, y is 8 and the dot is a 6 by 6 box at (4, 12). A box lower
    // than the ring keeps it at the top.
    const double y = std::max(0.0, (finalSize.Height - RingSize) / 2);
    ArrangeChild(*ring_, {0, y, RingSize, RingSize});
    ArrangeChild(*dot_, {4, y + 4, RingSize - 8, RingSize - 8});
    if (Content())
        ArrangeChild(*Content(), {RingSize + RingGap, 0, std::max(0.0, finalSize.Width - RingSize - RingGap),
                                  finalSize.Height});
    return finalSize;
}

} // namespace toolkit
