#pragma once

#include "Current/Font.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Owned.h"
#include "toolkit/core/Storyboard.h"
#include "toolkit/core/TextBlock.h"

#include <memory>
#include <string>

namespace Morvanel::UI::Controls {

// The text-only button of the contents page, topic lists, hints and the page-corner flip marker:
// a label whose colour follows the pointer (normal, hovered, pressed) over 0.1 s.
class TextButton : public toolkit::UserControl {
public:
    TextButton();

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    std::string Text() const { return buttonText_->Text(); }
    // Also makes the button as wide as the measured label + 10.
    void SetText(std::string text);
    void SetFontType(Current::Font::FontType fontType);
    void SetFontSize(double size);
    // The label's colour, and the colour it returns to after the pointer has left.
    void SetForegroundColor(toolkit::Color color);

    toolkit::TextBlock& ButtonText() { return *buttonText_; }
    toolkit::Color LabelColor() const { return labelColor_; }
    // A press on the label then also reaches the controls beneath (the flip marker's flip page).
    void SetPassesPressThrough(bool passes) { passesPressThrough_ = passes; }

    static constexpr toolkit::Color MouseOverColor = toolkit::Color::FromUInt(0xFF917549);
    static constexpr toolkit::Color PressedColor = toolkit::Color::FromUInt(0xFFFF7549);
    static constexpr toolkit::Color DisabledColor{255, 200, 200, 200};

    // A completed click (sender = the button).
    toolkit::Event<TextButton&> Click;

private:
    void SetLabelColor(toolkit::Color color);
    void SetNormalColor(toolkit::Color color);
    toolkit::Owned<toolkit::Storyboard> ColorStoryboard(toolkit::Color to);
    static void Start(const toolkit::Owned<toolkit::Storyboard>& storyboard);

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::TextBlock> buttonText_;
    bool enabled_ = true;
    Current::Font::FontType fontType_ = Current::Font::FontType::Headline;
    bool isMouseOver_ = false;
    bool isButtonDown_ = false;
    bool passesPressThrough_ = false;
    toolkit::Color labelColor_ = toolkit::Color::FromUInt(0xFF000000);
    toolkit::Color normalColor_ = toolkit::Color::FromUInt(0xFF000000);
    // Their animations write into this button: they go with it, even while running.
    toolkit::Owned<toolkit::Storyboard> normal_, mouseOver_, pressed_;
};

} // namespace Morvanel::UI::Controls
