#pragma once

#include "ContentControl.h"

#include <string>

namespace toolkit {

class TextBlock;

// A control that raises Click when the left button is pressed and then released over it. The content
// is an element, or a caption (shown as a TextBlock in the button's font and foreground, centred).
// Visual states: Normal, MouseOver, Pressed, Disabled; Focused, Unfocused.
class Button : public ContentControl {
public:
    Button();

    void SetContent(ElementPtr e) override;
    // Caption text: replaces the content with a centred text block.
    void SetCaption(std::string text);
    // The caption's text block, or nullptr when the content is an element of the caller's.
    TextBlock* CaptionBlock() const { return caption_; }
    void SetForeground(BrushPtr b) override;
    void SetFont(const toolkit::Font& f) override;

    Event<> Click;

protected:
    // Raises Click (and, for links, follows them).
    virtual void OnClick();

private:
    TextBlock* caption_ = nullptr;
};

} // namespace toolkit
