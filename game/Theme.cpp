#include "Theme.h"

#include "toolkit/core/Button.h"
#include "toolkit/core/Matrix.h"
#include "toolkit/core/Path.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/ScrollViewer.h"
#include "toolkit/core/Style.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/core/TextBox.h"

#include <cmath>
#include <memory>
#include <string>

namespace Vellamore {

using namespace toolkit;

namespace {

constexpr Color C(std::uint32_t argb) {
    return Color::FromUInt(argb);
}

BrushPtr Solid(std::uint32_t argb) {
    return SolidBrush(C(argb));
}

BrushPtr Vertical(std::vector<GradientStop> stops, double x = 0.5) {
    return LinearGradientBrush({x, 0}, {x, 1}, std::move(stops));
}

BrushPtr Horizontal(std::vector<GradientStop> stops) {
    return LinearGradientBrush({0, 0.5}, {1, 0.5}, std::move(stops));
}

std::vector<GradientStop> Flattened(std::vector<GradientStop> stops, Color bottom) {
    for (GradientStop& s : stops)
        s.StopColor = Theme::Over(s.StopColor, bottom);
    return stops;
}

StylePtr TextStyle(double size, std::optional<std::uint32_t> colour) {
    auto style = std::make_shared<Style>();
    style->Setters = [size, colour](Element& e) {
        auto* text = e.As<TextBlock>();
        if (!text) return;
        text->SetFontFamily("Georgia");
        text->SetFontSize(size);
        text->SetFontItalic(false);
        if (colour) text->SetForeground(Solid(*colour));
    };
    return style;
}

// A borderless text box without a focus frame.
StylePtr TextBoxStyle() {
    auto style = std::make_shared<Style>();
    style->Setters = [](Element& e) {
        if (auto* box = e.As<TextBox>()) {
            box->SetBorderThickness(Thickness{0, 0, 0, 0});
            box->SetBorderBrush(Solid(0x00FFFFFF));
        }
    };
    return style;
}

// A scroll bar style has one look per orientation: the viewer style that uses it paints its bar of
// that orientation (a bar here is one track and one thumb) with the "Vertical" or "Horizontal" look.
struct BarLook {
    BrushPtr Track, Thumb;
};

StylePtr ScrollBarStyle(BarLook vertical, BarLook horizontal) {
    auto style = std::make_shared<Style>();
    style->States["Vertical"] = [vertical](Control& c) {
        if (auto* viewer = c.As<ScrollViewer>())
            viewer->SetVerticalBarBrushes(vertical.Track, vertical.Thumb);
    };
    style->States["Horizontal"] = [horizontal](Control& c) {
        if (auto* viewer = c.As<ScrollViewer>())
            viewer->SetHorizontalBarBrushes(horizontal.Track, horizontal.Thumb);
    };
    return style;
}

// The viewer's own settings; its content stands at the top left of the viewport, which is where our
// viewer always places it, so the style leaves the viewer's own alignment to the view that uses it.
StylePtr ScrollViewerStyle(StylePtr verticalBar, StylePtr horizontalBar) {
    auto style = std::make_shared<Style>();
    style->Setters = [verticalBar, horizontalBar](Element& e) {
        auto* viewer = e.As<ScrollViewer>();
        if (!viewer) return;
        viewer->SetIsEnabled(true);
        viewer->SetForeground(Solid(0xFF000000));
        viewer->SetBorderBrush(Solid(0xFFA4A4A4));
        viewer->SetBorderThickness(Thickness{1, 1, 1, 1});
        viewer->SetCornerRadius(1);
        viewer->SetCursor(Cursor::Arrow);
        toolkit::Font font = viewer->Font();
        font.Size = 11;
        viewer->SetFont(font);
        viewer->SetVerticalScrollBarVisibility(ScrollBarVisibility::Visible);
        viewer->SetScrollBarSize(18);
        verticalBar->States.at("Vertical")(*viewer);
        horizontalBar->States.at("Horizontal")(*viewer);
        viewer->SetCornerBrush(Solid(0xFFE9E9E9));
    };
    return style;
}

StylePtr TopicButtonStyle() {
    auto style = std::make_shared<Style>();
    style->Setters = [](Element& e) {
        auto* button = e.As<Button>();
        if (!button) return;
        button->SetFont(toolkit::Font{"Times New Roman", 15, false, false});
        button->SetForeground(Solid(0xFF000000));
        if (TextBlock* text = button->CaptionBlock()) {
            text->SetName("ContentText");
            text->SetTextWrapping(TextWrapping::Wrap);
        }
    };
    const auto colour = [](std::uint32_t argb) {
        const BrushPtr brush = Solid(argb);
        return [brush](Control& c) { c.SetForeground(brush); };
    };
    style->States["Normal"] = colour(0xFF000000);
    style->States["MouseOver"] = colour(0xFF917549);
    style->States["Pressed"] = colour(0xFFFF7549);
    return style;
}

// The dialog button: a gradient face over a coloured layer, inside a light border and a one-pixel ring.
// The ring is the focus rectangle's stroke while the button has the focus (its colour follows the
// mouse), and otherwise the white under the face, which turns blue while pressed.
StylePtr DialogButtonStyle() {
    const std::vector<GradientStop> restFace{
        {C(0xFFF1D9C1), 0}, {C(0xF9FFFFFF), 0.375}, {C(0xE5FFFFFF), 0.625}, {C(0xC6F1D9C1), 1}};
    const Color background = C(0xFF1F3B53);
    const BrushPtr normal = LinearGradientBrush({0.7, 0}, {0.7, 1}, Flattened(restFace, background));
    const BrushPtr hover = LinearGradientBrush(
        {0.7, 0}, {0.7, 1},
        Flattened({{C(0xFFFFFFFF), 0}, {C(0xF2FFFFFF), 0.375}, {C(0xCCFFFFFF), 0.625}, {C(0x7FFFFFFF), 1}},
                  C(0xFFC59662)));
    const BrushPtr pressed = LinearGradientBrush(
        {0.7, 0}, {0.7, 1},
        Flattened({{C(0xD8FFFFFF), 0}, {C(0xC6FFFFFF), 0.375}, {C(0x8CFFFFFF), 0.625}, {C(0x3FFFFFFF), 1}},
                  C(0xFFC19566)));
    std::vector<GradientStop> veiled = Flattened(restFace, background);
    for (GradientStop& s : veiled)
        s.StopColor = Theme::Over(
            Color::FromArgb(static_cast<std::uint8_t>(std::lround(0.55 * 255)), 255, 255, 255), s.StopColor);
    const BrushPtr disabled = LinearGradientBrush({0.7, 0}, {0.7, 1}, veiled);
    const BrushPtr border =
        Vertical({{C(0xFFA3AEB9), 0}, {C(0xFF8399A9), 0.375}, {C(0xFF718597), 0.375}, {C(0xFF617584), 1}});
    const BrushPtr white = Solid(0xFFFFFFFF), blue = Solid(0xFF6DBDD1);
    const BrushPtr hoverStroke = Solid(0xFFDDB98F), pressedStroke = Solid(0xFFC89B62);
    const auto ring = [=](Control& c) {
        auto* button = c.As<Button>();
        if (!button) return;
        const std::string& state = c.CommonState();
        if (c.IsFocused())
            button->SetRing(state == "MouseOver" ? hoverStroke : state == "Pressed" ? pressedStroke : blue);
        else
            button->SetRing(state == "Pressed" ? blue : white);
    };

    auto style = std::make_shared<Style>();
    style->Setters = [normal, border, white](Element& e) {
        auto* button = e.As<Button>();
        if (!button) return;
        button->SetBackground(normal);
        button->SetForeground(Solid(0xFF000000));
        button->SetPadding(Thickness{3, 3, 3, 3});
        button->SetBorderThickness(Thickness{1, 1, 1, 1});
        button->SetBorderBrush(border);
        button->SetCornerRadius(3);
        button->SetRing(white);
    };
    const auto face = [ring](BrushPtr brush) {
        return [brush, ring](Control& c) {
            c.SetBackground(brush);
            ring(c);
        };
    };
    style->States["Normal"] = face(normal);
    style->States["MouseOver"] = face(hover);
    style->States["Pressed"] = face(pressed);
    style->States["Disabled"] = face(disabled);
    style->States["Focused"] = ring;
    style->States["Unfocused"] = ring;
    return style;
}

template <class ShapeType> StylePtr BubbleStyle(BrushPtr fill, double cornerRadius) {
    auto style = std::make_shared<Style>();
    style->Setters = [fill, cornerRadius](Element& e) {
        auto* shape = e.As<ShapeType>();
        if (!shape) return;
        shape->SetFill(fill);
        shape->SetStroke(Solid(0xFFA9A9A9));
        shape->SetStrokeThickness(2);
        if constexpr (std::is_same_v<ShapeType, Path>) {
            shape->SetStrokeLineJoin(PenLineJoin::Round);
            shape->SetStretch(Stretch::Fill);
        } else {
            shape->SetRadius(cornerRadius, cornerRadius);
        }
        shape->SetCanvasPosition(0, 0);
    };
    return style;
}

} // namespace

Color Theme::Over(Color top, Color bottom) {
    const double a = top.A / 255.0;
    const auto mix = [a](std::uint8_t t, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(t * a + b * (1 - a)));
    };
    return Color::FromArgb(255, mix(top.R, bottom.R), mix(top.G, bottom.G), mix(top.B, bottom.B));
}

BrushPtr Theme::TransformedGradient(Point start, Point end, double skewXDegrees, double rotationDegrees,
                                    std::vector<GradientStop> stops) {
    // The gradient value at p is t = (T⁻¹p − S)·v / |v|², linear in p: (p − S)·w with w = L⁻ᵀv / |v|²,
    // L the linear part of T (S stays fixed, both transforms are about it). A plain gradient from
    // S to S + w / |w|² has the same t everywhere.
    const Matrix linear = Matrix::Skewing(skewXDegrees, 0).Then(Matrix::Rotation(rotationDegrees));
    const Matrix inverse = *linear.Inverse();
    const double vx = end.X - start.X, vy = end.Y - start.Y;
    const double length2 = vx * vx + vy * vy;
    // L⁻ᵀv: the transpose swaps the off-diagonal terms.
    const double wx = (inverse.M11 * vx + inverse.M12 * vy) / length2;
    const double wy = (inverse.M21 * vx + inverse.M22 * vy) / length2;
    const double w2 = wx * wx + wy * wy;
    return LinearGradientBrush(start, {start.X + wx / w2, start.Y + wy / w2}, std::move(stops));
}

void Theme::Load(ResourceDictionary& resources) {
    resources.Add("MainText", TextStyle(14, std::nullopt));
    resources.Add("LoadingText", TextStyle(17, 0xFFF0F0F0));
    resources.Add("CreditsText", TextStyle(12, 0xFF333333));
    resources.Add("TextBoxStyle1", TextBoxStyle());

    const std::vector<GradientStop> track{
        {C(0xFFF9FAFA), 0}, {C(0xFFEDF1F4), 0.37259}, {C(0xFFE2E8EF), 0.372881}, {C(0xFFC3C9CD), 1}};
    const std::vector<GradientStop> bevel =
        Flattened({{C(0xFCFFFFFF), 0}, {C(0xF4FFFFFF), 0.35}, {C(0xE0FFFFFF), 0.35}, {C(0xB2FFFFFF), 1}},
                  C(0xFF003255));
    // The neutral grey-blue bar: the horizontal layout's gradients run top to bottom, the vertical's
    // left to right.
    const BarLook neutralHorizontal{Vertical(track), Vertical(bevel)};
    const StylePtr bookBar = ScrollBarStyle(
        {Solid(0x00000000), Horizontal({{C(0xFFD6BDA5), 0}, {C(0xFFB18D66), 1}})}, neutralHorizontal);
    const StylePtr neutralBar = ScrollBarStyle({Horizontal(track), Horizontal(bevel)}, neutralHorizontal);
    resources.Add("ScrollBarStyle1", bookBar);
    resources.Add("ScrollBarStyle2", neutralBar);
    resources.Add("ScrollViewerStyle1", ScrollViewerStyle(bookBar, neutralBar));
    resources.Add("TopicButtonStyle", TopicButtonStyle());
    resources.Add("DialogButtonStyle", DialogButtonStyle());

    const BrushPtr bubble =
        TransformedGradient({0.332165, -0.105809}, {2.0368, -0.105809}, 66.2497, 81.8658,
                            {{C(0xFFFFFFFF), 0}, {C(0xFEFFFFFF), 0.616438}, {C(0xFFD2E6ED), 1}});
    resources.Add("SpeechBubbleBrush", bubble);
    resources.Add("SpeechBubble", BubbleStyle<Path>(bubble, 0));
    resources.Add("SpeechBubbleRect", BubbleStyle<Rectangle>(bubble, 16));
}

} // namespace Vellamore
