#pragma once

#include "Brush.h"
#include "Element.h"
#include "Font.h"

#include <functional>
#include <map>
#include <string>

namespace toolkit {

struct Style;

// An element with a look: chrome (background, border, padding), a font and foreground for its text,
// enabled state, and named visual states ("Normal", "MouseOver", "Pressed", "Disabled", "Focused",
// "Unfocused") whose looks come from its style.
class Control : public Element {
public:
    bool IsEnabled() const { return enabled_; }
    void SetIsEnabled(bool v);
    Event<> IsEnabledChanged;

    const BrushPtr& Background() const { return background_; }
    void SetBackground(BrushPtr b);
    const BrushPtr& BorderBrush() const { return borderBrush_; }
    void SetBorderBrush(BrushPtr b);
    const Thickness& BorderThickness() const { return borderThickness_; }
    void SetBorderThickness(const Thickness& t);
    double CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(double r);
    const Thickness& Padding() const { return padding_; }
    void SetPadding(const Thickness& p);

    const BrushPtr& Foreground() const { return foreground_; }
    virtual void SetForeground(BrushPtr b);
    const toolkit::Font& Font() const { return font_; }
    virtual void SetFont(const toolkit::Font& f);

    void SetStyle(const std::shared_ptr<const Style>& style) override;
    const std::shared_ptr<const Style>& GetStyle() const { return style_; }
    // Runs the look of that state from the style (nothing when the style has none); remembers it.
    bool GoToState(const std::string& state);
    const std::string& CurrentState() const { return state_; }
    // The state of the Normal / MouseOver / Pressed / Disabled group, which a focus state's look may
    // depend on (empty before the first).
    const std::string& CommonState() const { return commonState_; }

    bool HitTestSelf(Point local) const override;
    bool CanFocus() const override;

protected:
    Control();
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;
    // The box inside border and padding.
    Rect ContentBox(Size outer) const;
    // What a native text control of the backend is told of its text: the font its box was measured
    // for and the solid foreground (black otherwise).
    TextInputArgs InputLook(bool multiLine = false, bool readOnly = false) const;
    Size ChromeSize() const;
    // Called when enabled, pressed, hover or focus change, to pick the common state.
    virtual void UpdateVisualState();
    bool IsPressed() const { return pressed_; }
    void SetPressed(bool p);
    // Interactive controls take the mouse over their whole box even without a background.
    void SetTakesMouse(bool v) { takesMouse_ = v; }

private:
    bool enabled_ = true;
    bool pressed_ = false;
    bool takesMouse_ = false;
    BrushPtr background_, borderBrush_, foreground_;
    Thickness borderThickness_, padding_;
    double cornerRadius_ = 0;
    toolkit::Font font_;
    std::shared_ptr<const Style> style_;
    std::string state_;
    std::string commonState_; // of the Normal / MouseOver / Pressed / Disabled group
};

} // namespace toolkit
