#pragma once

#include "toolkit/core/Brush.h"
#include "toolkit/core/ResourceDictionary.h"

#include <array>
#include <string_view>

namespace Vellamore {

// The game's theme: twelve keyed styles and brushes that the player's views look up in the
// application's resources. Styles are toolkit::StylePtr, the bubble brush a toolkit::BrushPtr.
class Theme {
public:
    // In the order they are defined; a key only refers to keys before it.
    static constexpr std::array<std::string_view, 12> Keys{
        "MainText",          "LoadingText",       "CreditsText",        "TextBoxStyle1",
        "ScrollBarStyle1",   "ScrollBarStyle2",   "ScrollViewerStyle1", "TopicButtonStyle",
        "DialogButtonStyle", "SpeechBubbleBrush", "SpeechBubble",       "SpeechBubbleRect"};

    static void Load(toolkit::ResourceDictionary& resources);

    // The colour seen where `top` is painted over opaque `bottom`: the theme draws its layered
    // templates (a translucent face over a coloured layer) as one flattened paint.
    static toolkit::Color Over(toolkit::Color top, toolkit::Color bottom);
    // A linear gradient whose relative transform (skew, then rotation, both about the start point)
    // is folded into its start and end points, so it paints the same without a brush transform.
    static toolkit::BrushPtr TransformedGradient(toolkit::Point start, toolkit::Point end,
                                                 double skewXDegrees, double rotationDegrees,
                                                 std::vector<toolkit::GradientStop> stops);
};

} // namespace Vellamore
