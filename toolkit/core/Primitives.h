/*
 * Defines plain values that compare member by member and convert to one another only where a
 * constructor or function says so. Lengths are doubles, with NaN standing for an automatic length
 * and infinity for an unlimited one. Colours are four bytes that pack into one integer and back.
 */
#pragma once

// The small value types of the element tree: points, sizes, rectangles, thicknesses and colours.

#include <cmath>
#include <cstdint>
#include <limits>

namespace toolkit {

// NaN is unequal even to itself, so test for it with IsAuto, never with ==. A Size or Rect holding
// Auto likewise never equals its own copy.
inline constexpr double Auto = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Infinity = std::numeric_limits<double>::infinity();

inline bool IsAuto(double v) {
    return std::isnan(v);
}

struct Point {
    double X = 0;
    double Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double Width = 0;
    double Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;

    double Right() const { return X + Width; }
    double Bottom() const { return Y + Height; }
    // The left and top edges belong to the rectangle, the right and bottom edges do not, so two
    // that touch never both contain a point. With a zero or negative width or height it contains
    // nothing.
    bool Contains(Point p) const { return p.X >= X && p.X < X + Width && p.Y >= Y && p.Y < Y + Height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Thickness {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    Thickness() = default;
    // Not explicit, so a plain number can be passed where a Thickness is expected.
    constexpr Thickness(double uniform) : Left(uniform), Top(uniform), Right(uniform), Bottom(uniform) {}
    constexpr Thickness(double l, double t, double r, double b) : Left(l), Top(t), Right(r), Bottom(b) {}
    double Horizontal() const { return Left + Right; }
    double Vertical() const { return Top + Bottom; }
    friend bool operator==(const Thickness&, const Thickness&) = default;
};

struct CornerRadius {
    double RadiusX = 0;
    double RadiusY = 0;
    friend bool operator==(const CornerRadius&, const CornerRadius&) = default;
};

struct Color {
    std::uint8_t A = 0;
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    static constexpr Color FromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return Color{a, r, g, b};
    }
    // 0xAARRGGBB
    static constexpr Color FromUInt(std::uint32_t argb) {
        // Each cast keeps the low byte: 0xFF204060 gives A 255, R 32, G 64, B 96.
        return Color{static_cast<std::uint8_t>(argb >> 24), static_cast<std::uint8_t>(argb >> 16),
                     static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb)};
    }
    constexpr std::uint32_t ToUInt() const {
        // The bytes are widened to unsigned before the shift; as a promoted int, an alpha of 128
        // or more would run into the sign bit.
        return (std::uint32_t{A} << 24) | (std::uint32_t{R} << 16) | (std::uint32_t{G} << 8) | B;
    }
    friend bool operator==(const Color&, const Color&) = default;
};

namespace Colors {
// White with alpha 0, so it does not equal a default Color, whose channels are all 0.
inline constexpr Color Transparent = Color::FromUInt(0x00FFFFFF);
inline constexpr Color Black = Color::FromUInt(0xFF000000);
inline constexpr Color White = Color::FromUInt(0xFFFFFFFF);
} // namespace Colors

} // namespace toolkit
