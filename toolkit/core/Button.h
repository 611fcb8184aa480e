#pragma once

#include "ContentControl.h"

#include <string>

namespace toolkit {

class Rectangle;
class TextBlock;

// A control that raises Click when the left button is pressed and then released over it, or when Enter
// or Space goes down while it has the focus. The content is an element, or a caption (shown as a
// TextBlock in the button's font and foreground, centred).
// Visual states: Normal, MouseOver, Pressed, Disabled; Focused, Unfocused.
class Button : public ContentControl {
public:
    Button();
    ~Button() override;

    void SetContent(ElementPtr e) override;
    // Caption text: replaces the content with a centred text block.
    void SetCaption(std::string text);
    // The caption's text block, or nullptr when the content is an element of the caller's.
    TextBlock* CaptionBlock() const { return caption_; }
    void SetForeground(BrushPtr b) override;
    void SetFont(const toolkit::Font& f) override;

    // A one-pixel line just inside the border, over the edge of the face (a style's focus or pressed
    // ring); nullptr = none. Its corners follow the border's, one pixel tighter.
    const BrushPtr& Ring() const { return ringBrush_; }
    void SetRing(BrushPtr b);

    std::size_t VisualChildCount() const override;
    Element* VisualChild(std::size_t i) const override;

    // A press by key (its own, or as a layer's default or cancel button): Click, when it is enabled.
    void Press();

    Event<> Click;

protected:
    // Raises Click (and, for links, follows them).
    virtual void OnClick();
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;

private:
    TextBlock* caption_ = nullptr;
    BrushPtr ringBrush_;
    std::shared_ptr<Rectangle> ring_; // made with the first ring brush
};

} // namespace toolkit
