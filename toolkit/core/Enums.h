#pragma once

#include <cstdint>

namespace toolkit {

enum class Visibility : std::uint8_t { Visible, Collapsed };
enum class HorizontalAlignment : std::uint8_t { Left, Center, Right, Stretch };
enum class VerticalAlignment : std::uint8_t { Top, Center, Bottom, Stretch };
enum class Orientation : std::uint8_t { Vertical, Horizontal };
enum class TextAlignment : std::uint8_t { Left, Center, Right };
enum class TextWrapping : std::uint8_t { NoWrap, Wrap };
enum class ScrollBarVisibility : std::uint8_t { Disabled, Auto, Hidden, Visible };
enum class Stretch : std::uint8_t { None, Fill, Uniform };
enum class PenLineJoin : std::uint8_t { Miter, Bevel, Round };
enum class PenLineCap : std::uint8_t { Flat, Square, Round };
// Cursor shapes; the web backend maps them to CSS cursor names ("default", "pointer", ...).
enum class Cursor : std::uint8_t { Unset, Arrow, Hand, IBeam, Wait, SizeNS, SizeWE, None };

// Modifier flags of a key event (bit set).
enum ModifierKeys : std::uint8_t {
    ModifierNone = 0,
    ModifierAlt = 1,
    ModifierControl = 2,
    ModifierShift = 4
};

} // namespace toolkit
