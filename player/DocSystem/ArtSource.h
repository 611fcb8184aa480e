#pragma once

#include "toolkit/core/Element.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Morvanel::UI::DocSystem {

// How a picture stands beside the text: alone and centred, or in a column left or right of it.
enum class ArtAlign : std::int32_t { Center = 0, Left = 1, Right = 2 };

// A picture made for the story text, with the alignment its art-table entry gives.
struct ArtVisual {
    toolkit::ElementPtr Element;
    ArtAlign Align = ArtAlign::Center;
};

// Where layout gets spot-art pictures from: the art table and its picture control.
class ArtSource {
public:
    virtual ~ArtSource() = default;
    // The room an entry takes (size plus margin); 0 x 0 for an identifier without an entry.
    virtual toolkit::Size WidthAndHeight(std::string_view artId) const = 0;
    // A new picture control showing the identifier, with the entry's alignment.
    virtual ArtVisual CreateArt(const std::string& artId) const = 0;
};

// The speech bubble that shows a glossary word's definition while the mouse button is held on it.
class DefinitionBubble {
public:
    virtual ~DefinitionBubble() = default;
    // (x, y) is the pointer relative to the book.
    virtual void Show(const std::string& wordDefId, double x, double y) = 0;
    virtual void Hide() = 0;
};

// What section layout reaches outside the document; every part may be missing (tests, start-up).
struct LayoutServices {
    const ArtSource* Art = nullptr;
    DefinitionBubble* Bubble = nullptr;
    // Bubble positions are relative to this element (the book); none = the surface.
    const toolkit::Element* Book = nullptr;
};

} // namespace Morvanel::UI::DocSystem
