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
    : layoutRoot_(std::make_shared<toolkit::Grid>()), rect_(TopLeft(std::make_shared<toolkit::Rectangle>())),
      point_(TopLeft(std::make_shared<toolkit::Path>())),
      text_(TopLeft(std::make_shared<toolkit::TextBlock>())) {
    layoutRoot_->SetName("LayoutRoot");

    rect_->SetName("BubbleRect");
    ApplyThemeStyle(*rect_, "SpeechBubbleRect");
    rect_->SetWidth(RectWidth);
    rect_->SetHeight(71);
    rect_->SetRadius(16, 16);

    point_->SetName("BubblePoint");
    ApplyThemeStyle(*point_, "SpeechBubble");
    point_->SetData(PointerFigure());
    point_->SetWidth(27);
    point_->SetHeight(26.917);
    point_->SetMargin({PointerLeft, 0, 0, 0});
    point_->SetStretch(toolkit::Stretch::Fill);
    point_->SetStrokeLineCap(toolkit::PenLineCap::Flat);
    point_->SetRenderTransformOrigin({0, 0});
    SetPathScale(1);

    text_->SetName("BubbleText");
    text_->SetWidth(TextBlockWidth);
    text_->SetMargin({6, 8, 0, 0});
    text_->SetTextWrapping(toolkit::TextWrapping::Wrap);

    // Drawn in this order: the pointer over the rectangle, the text on top.
    layoutRoot_->Children().Add(rect_);
    layoutRoot_->Children().Add(point_);
    layoutRoot_->Children().Add(text_);
    SetContent(layoutRoot_);

    SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    SetIsHitTestVisible(false);
    SetVisibility(toolkit::Visibility::Collapsed);
}

void Bubble::SetPathScale(double scaleY) {
    pathScaleY_ = scaleY;
    point_->SetRenderTransform(toolkit::Matrix::Scaling(1, scaleY));
}

void Bubble::Show(const std::string& word, double mouseX, double mouseY) {
    text_->ClearRuns();
    text_->AddRun(DocSystem::WordDef::GetDescription(word));
    // The measured height at the block's width, whatever the previous definition made it.
    const double height = text_->TextHeight() + TextPadding;
    rect_->SetHeight(height);
    text_->SetHeight(height);
    if (mouseY > BelowLimit) {
        SetPathScale(1);
        point_->SetMargin({PointerLeft, height - PointerOverlap, 0, 0});
        SetMargin({mouseX - LeftOfPointer, mouseY - (height + Gap), 0, 0});
    } else {
        SetPathScale(-1);
        point_->SetMargin({PointerLeft, PointerOverlap, 0, 0});
        SetMargin({mouseX - LeftOfPointer, mouseY + Gap, 0, 0});
    }
    SetVisibility(toolkit::Visibility::Visible);
}

void Bubble::Hide() {
    SetVisibility(toolkit::Visibility::Collapsed);
}

} // namespace Morvanel::UI::Controls::SpeechBubble
