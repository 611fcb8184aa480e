/*
 * Turns places and numbers into colours for the picker without keeping any state, so results
 * depend on the arguments alone. The hue bar uses whole-number arithmetic, while the conversion
 * from hue, saturation and value uses floating point and rounds at the end; both split the colour
 * circle into six parts in which one channel moves and the other two stand still.
 */
#include "Controls/UserSettings/ColorSpace.h"

#include "Helpers/Color.h"

#include <algorithm>
#include <cmath>

namespace Morvanel::UI::Controls::UserSettings {

namespace {

// Rounds to the nearest whole number, ties to the even one.
std::uint8_t RoundToByte(double value) {
    // The clamp comes before the cast because converting a double outside the byte's range is
    // undefined.
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

} // namespace

toolkit::Color ColorSpace::GetColorFromPosition(int position, std::uint8_t alpha) const {
    position = std::clamp(position, 0, PositionCount);
    // Within a sextant m climbs from 0 to 254 while d falls from 255 to 1. Position 300 lies in
    // sextant 1 with m 45 and d 210, which gives red 210, green 255, blue 0.
    const auto m = static_cast<std::uint8_t>(position % 255);
    const auto d = static_cast<std::uint8_t>(255 - m);
    // The bottom end of the bar is the same red as its top.
    const int sextant = position / 255 == 6 ? 0 : position / 255;
    switch (sextant) {
    case 0:
        return toolkit::Color::FromArgb(alpha, 255, m, 0);
    case 1:
        return toolkit::Color::FromArgb(alpha, d, 255, 0);
    case 2:
        return toolkit::Color::FromArgb(alpha, 0, 255, m);
    case 3:
        return toolkit::Color::FromArgb(alpha, 0, d, 255);
    case 4:
        return toolkit::Color::FromArgb(alpha, m, 0, 255);
    default:
        return toolkit::Color::FromArgb(alpha, 255, 0, d);
    }
}

toolkit::Color ColorSpace::ConvertHsvToRgb(float hue, float saturation, float value) const {
    float h = hue / 360.0f;
    // Written as a negated test so that a NaN saturation also ends here.
    if (!(saturation > 0.0f)) {
        // Cut off, not rounded: value 0.5 gives 127.
        const float grey = 255.0f * value;
        const auto g = static_cast<std::uint8_t>(std::clamp(grey, 0.0f, 255.0f));
        return toolkit::Color::FromArgb(255, g, g, g);
    }
    // 360 degrees is the same red as 0; without the wrap it would reach the last case as a seventh
    // sextant.
    if (h >= 1.0f) h = 0.0f;
    h = 6.0f * h;
    const float i = std::floor(h);
    const float f = h - i;
    const double v = static_cast<double>(255.0f * value);
    const float sf = saturation * f;
    // p is the low channel, q the falling one, t the rising one and w the high one. Hue 90 with
    // full saturation and value gives h 1.5, so i is 1 and f is 0.5: q is 127.5, rounded to 128,
    // and the colour is 128, 255, 0.
    const std::uint8_t p = RoundToByte(v * static_cast<double>(1.0f - saturation));
    const std::uint8_t q = RoundToByte(v * static_cast<double>(1.0f - sf));
    const std::uint8_t t =
        RoundToByte(v * (1.0 - static_cast<double>(saturation) * (1.0 - static_cast<double>(f))));
    const std::uint8_t w = RoundToByte(v);
    switch (static_cast<int>(i)) {
    case 0:
        return toolkit::Color::FromArgb(255, w, t, p);
    case 1:
        return toolkit::Color::FromArgb(255, q, w, p);
    case 2:
        return toolkit::Color::FromArgb(255, p, w, t);
    case 3:
        return toolkit::Color::FromArgb(255, p, q, w);
    case 4:
        return toolkit::Color::FromArgb(255, t, p, w);
    default:
        return toolkit::Color::FromArgb(255, w, p, q);
    }
}

std::string ColorSpace::GetHexCode(toolkit::Color color) const {
    return Helpers::Color::ToText(color);
}

} // namespace Morvanel::UI::Controls::UserSettings
