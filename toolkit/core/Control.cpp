/*
 * Stores a control's look and picks its visual state. Look setters mark the part to redraw and,
 * where size depends on the value, ask for a new measure. Changes of enabled, pressed and hover
 * meet in UpdateVisualState, which calls GoToState to run the style's function for the new state;
 * focus events call GoToState directly.
 */
#include "Control.h"

#include "Style.h"

namespace toolkit {

Control::Control() {
    MouseEnter += [this](MouseEventArgs&) { UpdateVisualState(); };
    MouseLeave += [this](MouseEventArgs&) { UpdateVisualState(); };
    GotFocus += [this] { GoToState("Focused"); };
    LostFocus += [this] { GoToState("Unfocused"); };
}

void Control::SetIsEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    // A press cut short by disabling must not show as Pressed once the control is enabled again.
    if (!v) pressed_ = false;
    MarkDirty(DirtyEnabled);
    UpdateVisualState();
    IsEnabledChanged.Raise();
}

void Control::SetBackground(BrushPtr b) {
    if (background_ == b) return;
    background_ = std::move(b);
    MarkDirty(DirtyBackground);
}

void Control::SetBorderBrush(BrushPtr b) {
    if (borderBrush_ == b) return;
    borderBrush_ = std::move(b);
    MarkDirty(DirtyBorder);
}

void Control::SetBorderThickness(const Thickness& t) {
    if (borderThickness_ == t) return;
    borderThickness_ = t;
    MarkDirty(DirtyBorder);
    InvalidateMeasure();
}

void Control::SetCornerRadius(double r) {
    if (cornerRadius_ == r) return;
    cornerRadius_ = r;
    MarkDirty(DirtyBorder);
}

void Control::SetPadding(const Thickness& p) {
    if (padding_ == p) return;
    padding_ = p;
    InvalidateMeasure();
}

void Control::SetForeground(BrushPtr b) {
    // Marks nothing dirty; a subclass that sends the colour to the backend does so, as ComboBox
    // does with DirtyInput.
    foreground_ = std::move(b);
}

TextInputArgs Control::InputLook(bool multiLine, bool readOnly) const {
    const Color fg =
        foreground_ && foreground_->Kind == Brush::Kinds::Solid ? foreground_->SolidColor : Colors::Black;
    return {font_, fg, multiLine, readOnly};
}

void Control::SetFont(const toolkit::Font& f) {
    if (font_ == f) return;
    font_ = f;
    InvalidateMeasure();
}

void Control::SetStyle(const std::shared_ptr<const Style>& style) {
    style_ = style;
    // Forgetting the common state makes UpdateVisualState run the new style's look even when the
    // state's name is the same. That comes after the setters, so the state's look wins.
    commonState_.clear();
    Element::SetStyle(style);
    UpdateVisualState();
}

bool Control::GoToState(const std::string& state) {
    // Recorded even when the style has no look for it; a focus state leaves commonState_ alone.
    state_ = state;
    if (state == "Normal" || state == "MouseOver" || state == "Pressed" || state == "Disabled")
        commonState_ = state;
    if (!style_) return false;
    const auto it = style_->States.find(state);
    if (it == style_->States.end() || !it->second) return false;
    it->second(*this);
    return true;
}

void Control::UpdateVisualState() {
    // Disabled beats pressed, and pressed beats hover; an unchanged state does not run its look
    // again.
    const char* state = !enabled_       ? "Disabled"
                        : pressed_      ? "Pressed"
                        : IsMouseOver() ? "MouseOver"
                                        : "Normal";
    if (commonState_ != state) GoToState(state);
}

void Control::SetPressed(bool p) {
    if (pressed_ == p) return;
    pressed_ = p;
    UpdateVisualState();
}

bool Control::HitTestSelf(Point local) const {
    return (background_ || takesMouse_) &&
           Rect{0, 0, LayoutRect().Width, LayoutRect().Height}.Contains(local);
}

bool Control::CanFocus() const {
    return enabled_ && Element::CanFocus();
}

Rect Control::ContentBox(Size outer) const {
    const double l = borderThickness_.Left + padding_.Left, t = borderThickness_.Top + padding_.Top;
    const Size chrome = ChromeSize();
    // With borders of 1 and padding of 4 all round, an outer 100 by 30 gives a box at 5,5 of 90 by
    // 20.
    return {l, t, std::max(0.0, outer.Width - chrome.Width), std::max(0.0, outer.Height - chrome.Height)};
}

Size Control::ChromeSize() const {
    return {borderThickness_.Horizontal() + padding_.Horizontal(),
            borderThickness_.Vertical() + padding_.Vertical()};
}

void Control::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    EmitChrome(batch, dirty, background_, borderBrush_, borderThickness_, cornerRadius_);
}

bool VisualStateManager::GoToState(Control& control, const std::string& state, bool) {
    return control.GoToState(state);
}

} // namespace toolkit
