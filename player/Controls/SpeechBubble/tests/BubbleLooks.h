#pragma once

#include "toolkit/core/Brush.h"
#include "toolkit/core/Path.h"
#include "toolkit/core/ResourceDictionary.h"
#include "toolkit/core/Shape.h"
#include "toolkit/core/Style.h"

namespace Morvanel::UI::Controls::SpeechBubble::Testing {

inline const toolkit::BrushPtr BubbleFill = toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFD2E6ED));
inline const toolkit::BrushPtr BubbleOutline = toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFA9A9A9));

// The game theme's two bubble styles as the bubble looks them up: filled and outlined shapes, which
// take the mouse where they are drawn.
inline void AddBubbleLooks(toolkit::ResourceDictionary& resources) {
    const auto look = [](bool path) {
        auto style = std::make_shared<toolkit::Style>();
        style->Setters = [path](toolkit::Element& e) {
            auto* shape = dynamic_cast<toolkit::Shape*>(&e);
            if (!shape) return;
            shape->SetFill(BubbleFill);
            shape->SetStroke(BubbleOutline);
            shape->SetStrokeThickness(2);
            if (path) shape->SetStrokeLineJoin(toolkit::PenLineJoin::Round);
        };
        return toolkit::StylePtr(style);
    };
    resources.Add("SpeechBubbleRect", look(false));
    resources.Add("SpeechBubble", look(true));
}

} // namespace Morvanel::UI::Controls::SpeechBubble::Testing
