#include "Bubble.h"

#include "Controls/Book/ThemeStyle.h"
#include "DocSystem/WordDef.h"
#include "toolkit/core/Matrix.h"

namespace Morvanel::UI::Controls::SpeechBubble {

namespace {

// The pointer's figure: open, so only its two slanted sides are outlined and its top edge draws no
// line across the bubble's border. Its middle point is the tip.
toolkit::Geometry PointerFigure() {
    toolkit::PathFigure figure;
    figure.StartPoint = {101.92829, 114.55978};
    figure.Points = {{102.94842, 141.81125}, {128.36603, 114.49429}};
    figure.IsClosed = false;
    figure.IsFilled = true;
    return toolkit::Geometry{{figure}};
}

// Where the pointer hangs from the rectangle's bottom edge, or rises from its top edge.
constexpr double PointerOverlap = 3.54;
constexpr double PointerLeft = 36;
// The bubble's left edge stands this far left of the pointer; its near edge this far from it.
constexpr double LeftOfPointer = 38;
constexpr double Gap = 24;

template <class T> std::shared_ptr<T> TopLeft(std::shared_ptr<T> element) {
    element->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    element->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    return element;
}

} // namespace

Bubble::Bubble()
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _rect(TopLeft(std::make_shared<toolkit::Rectangle>())),
      _point(TopLeft(std::make_shared<toolkit::Path>())),
      _text(TopLeft(std::make_shared<toolkit::TextBlock>())) {
    _layoutRoot->SetName("LayoutRoot");

    _rect->SetName("BubbleRect");
    ApplyThemeStyle(*_rect, "SpeechBubbleRect");
    _rect->SetWidth(RectWidth);
    _rect->SetHeight(71);
    _rect->SetRadius(16, 16);

    _point->SetName("BubblePoint");
    ApplyThemeStyle(*_point, "SpeechBubble");
    _point->SetData(PointerFigure());
    _point->SetWidth(27);
    _point->SetHeight(26.917);
    _point->SetMargin({PointerLeft, 0, 0, 0});
    _point->SetStretch(toolkit::Stretch::Fill);
    _point->SetStrokeLineCap(toolkit::PenLineCap::Flat);
    _point->SetRenderTransformOrigin({0, 0});
    SetPathScale(1);

    _text->SetName("BubbleText");
    _text->SetWidth(TextBlockWidth);
    _text->SetMargin({6, 8, 0, 0});
    _text->SetTextWrapping(toolkit::TextWrapping::Wrap);

    // Drawn in this order: the pointer over the rectangle, the text on top.
    _layoutRoot->Children().Add(_rect);
    _layoutRoot->Children().Add(_point);
    _layoutRoot->Children().Add(_text);
    SetContent(_layoutRoot);

    SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    SetIsHitTestVisible(false);
    SetVisibility(toolkit::Visibility::Collapsed);
}

void Bubble::SetPathScale(double scaleY) {
    _pathScaleY = scaleY;
    _point->SetRenderTransform(toolkit::Matrix::Scaling(1, scaleY));
}

void Bubble::Show(const std::string& word, double mouseX, double mouseY) {
    _text->ClearRuns();
    _text->AddRun(DocSystem::WordDef::GetDescription(word));
    // The measured height at the block's width, whatever the previous definition made it.
    const double height = _text->TextHeight() + TextPadding;
    _rect->SetHeight(height);
    _text->SetHeight(height);
    if (mouseY > BelowLimit) {
        SetPathScale(1);
        _point->SetMargin({PointerLeft, height - PointerOverlap, 0, 0});
        SetMargin({mouseX - LeftOfPointer, mouseY - (height + Gap), 0, 0});
    } else {
        SetPathScale(-1);
        _point->SetMargin({PointerLeft, PointerOverlap, 0, 0});
        SetMargin({mouseX - LeftOfPointer, mouseY + Gap, 0, 0});
    }
    SetVisibility(toolkit::Visibility::Visible);
}

void Bubble::Hide() {
    SetVisibility(toolkit::Visibility::Collapsed);
}

} // namespace Morvanel::UI::Controls::SpeechBubble
