#pragma once

#include "DocSystem/ArtSource.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Path.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/TextBlock.h"

#include <memory>
#include <string>

namespace Morvanel::UI::Controls::SpeechBubble {

// The speech bubble that shows a glossary word's definition while the reader holds the mouse button
// on the word. The book owns one (top-left aligned over the book, collapsed until needed); the story
// text's glossary hot spots call Show and Hide. It only shows text: the mouse passes through it, so
// the release over the word (under the bubble's pointer) still reaches the text.
class Bubble : public toolkit::UserControl, public DocSystem::DefinitionBubble {
public:
    static constexpr double RectWidth = 147;
    static constexpr double TextBlockWidth = 135;
    // Text height + this is the bubble's height.
    static constexpr double TextPadding = 20;
    // Presses below this book height put the bubble under the pointer; above it, over it.
    static constexpr double BelowLimit = 150;

    Bubble();

    // (mouseX, mouseY) is the pointer in the book's coordinates; an unknown identifier shows an
    // empty bubble.
    void Show(const std::string& word, double mouseX, double mouseY) override;
    void Hide() override;

    const std::shared_ptr<toolkit::Grid>& LayoutRoot() const { return layoutRoot_; }
    toolkit::Rectangle& BubbleRect() { return *rect_; }
    toolkit::Path& BubblePoint() { return *point_; }
    toolkit::TextBlock& BubbleText() { return *text_; }
    // The pointer's vertical scale: 1 points down (bubble above), -1 points up (bubble below).
    double PathScaleY() const { return pathScaleY_; }

private:
    void SetPathScale(double scaleY);

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::Rectangle> rect_;
    std::shared_ptr<toolkit::Path> point_;
    std::shared_ptr<toolkit::TextBlock> text_;
    double pathScaleY_ = 1;
};

} // namespace Morvanel::UI::Controls::SpeechBubble
