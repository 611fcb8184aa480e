/*
 * Builds a modal panel for choosing a colour by hue bar, saturation and brightness square and
 * opacity slider, and writes the result to the swatch that opened it. Mouse and slider events end
 * in UpdateSample, which works out the colour from the stored hue, the sample position and the
 * slider, then refreshes the strip and hex text. Show must run first to set the swatch that Accept
 * writes to. Cancel just hides the panel, while OK also updates the swatch and the form's preview.
 */
#include "Controls/UserSettings/ColorPicker.h"

#include "Controls/UserSettings/UserSettingsForm.h"

#include "toolkit/core/Border.h"
#include "toolkit/core/Ellipse.h"
#include "toolkit/core/Path.h"

#include <algorithm>

namespace Morvanel::UI::Controls::UserSettings {

namespace {

using toolkit::Color;

std::shared_ptr<toolkit::Rectangle> Rect(const char* name, double width, double height,
                                         toolkit::BrushPtr fill) {
    auto rect = std::make_shared<toolkit::Rectangle>();
    // An empty name leaves the rectangle unnamed, as the hue gradient and the backing of the hex
    // text are.
    if (*name) rect->SetName(name);
    rect->SetWidth(width);
    rect->SetHeight(height);
    rect->SetFill(std::move(fill));
    return rect;
}

// A transparent cover that takes the mouse over a part of the panel.
std::shared_ptr<toolkit::Rectangle> Monitor(const char* name, double width, double height) {
    auto monitor = Rect(name, width, height, toolkit::SolidBrush(toolkit::Colors::Transparent));
    monitor->SetCursor(toolkit::Cursor::Hand);
    return monitor;
}

// A small white triangle of the hue marker, its tip towards the bar's middle.
std::shared_ptr<toolkit::Path> Arrow(double baseX, double tipX) {
    auto arrow = std::make_shared<toolkit::Path>();
    arrow->SetStretch(toolkit::Stretch::None);
    // With a base at 0 and a tip at 5 the points are (0,0), (5,4) and (0,8). The tip is thus
    // halfway down the marker's height of 8.
    arrow->SetData(toolkit::Geometry::Polygon({{baseX, 0}, {tipX, 4}, {baseX, 8}}));
    arrow->SetFill(toolkit::SolidBrush(toolkit::Colors::White));
    arrow->SetIsHitTestVisible(false);
    return arrow;
}

// The size of 10 goes with the offset of 5 in UpdateSample, which centres the ring on the sampled
// point. Change both together.
std::shared_ptr<toolkit::Ellipse> Ring(Color stroke, double thickness) {
    auto ring = std::make_shared<toolkit::Ellipse>();
    ring->SetWidth(10);
    ring->SetHeight(10);
    ring->SetStroke(toolkit::SolidBrush(stroke));
    ring->SetStrokeThickness(thickness);
    ring->SetIsHitTestVisible(false);
    return ring;
}

void Place(toolkit::Canvas& canvas, const toolkit::ElementPtr& element, double left, double top) {
    toolkit::Canvas::SetLeft(*element, left);
    toolkit::Canvas::SetTop(*element, top);
    canvas.Children().Add(element);
}

// Mouse positions with their fractions cut off (towards zero).
int Whole(double value) {
    // So 12.9 becomes 12 and -0.7 becomes 0.
    return static_cast<int>(value);
}

} // namespace

// The result strip's brush reads selectedColor_ during initialisation, so that field has to be
// declared ahead of selectedColorStrip_ in the class. The fields start at opaque red, and the
// body's UpdateSample call then replaces the selected colour with one worked out from the sample
// position.
ColorPicker::ColorPicker()
    : selectedColor_(Color::FromUInt(0xFFFF0000)), layoutRoot_(std::make_shared<toolkit::Grid>()),
      rectHueMonitor_(Monitor("rectHueMonitor", 20, SquareSize)),
      rectSampleMonitor_(Monitor("rectSampleMonitor", SquareSize, SquareSize)),
      rectSample_(
          Rect("rectSample", SquareSize, SquareSize, toolkit::SolidBrush(Color::FromUInt(0xFFFF0000)))),
      selectedColorStrip_(Rect("SelectedColor", 218, 20, toolkit::SolidBrush(selectedColor_))),
      hueSelector_(std::make_shared<toolkit::Canvas>()), sampleSelector_(std::make_shared<toolkit::Canvas>()),
      hexValue_(std::make_shared<toolkit::TextBlock>()), sliderOpacity_(std::make_shared<toolkit::Slider>()),
      btnOk_(std::make_shared<toolkit::Button>()), btnCancel_(std::make_shared<toolkit::Button>()) {
    auto canvas = std::make_shared<toolkit::Canvas>();
    BuildHueBar(*canvas);
    BuildSquare(*canvas);
    BuildResultStrip(*canvas);

    sliderOpacity_->SetName("SliderOpacity");
    sliderOpacity_->SetOrientation(toolkit::Orientation::Vertical);
    sliderOpacity_->SetWidth(16);
    sliderOpacity_->SetHeight(SquareSize);
    sliderOpacity_->SetRange(0, 255);
    sliderOpacity_->SetValue(255);
    sliderOpacity_->SetBackground(toolkit::SolidBrush(toolkit::Colors::Black));
    sliderOpacity_->SetToolTip(
        "Transparency for allowing the book page to be visible under the chosen color.");
    // Attached after the range and value are set, so that setup does not trigger an update of a
    // half-built panel. Moving the slider leaves the sample position alone and recomputes the
    // colour with the new alpha.
    sliderOpacity_->ValueChanged += [this](double, double) { UpdateSample(sampleX_, sampleY_); };
    // The slider has no ring: its focus shows as a light frame on the panel's black, the buttons' grey.
    sliderOpacity_->SetBorderBrush(toolkit::SolidBrush(Color::FromUInt(0xFFDDDDDD)));
    sliderOpacity_->GotFocus += [this] { sliderOpacity_->SetBorderThickness(1); };
    sliderOpacity_->LostFocus += [this] { sliderOpacity_->SetBorderThickness(0); };
    Place(*canvas, sliderOpacity_, 204, 0);

    BuildButtons(*canvas);

    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetWidth(220);
    layoutRoot_->SetHeight(222);
    layoutRoot_->Children().Add(canvas);
    auto border = std::make_shared<toolkit::Border>();
    border->SetBorderBrush(toolkit::SolidBrush(toolkit::Colors::Black));
    border->SetBackground(toolkit::SolidBrush(toolkit::Colors::Black));
    border->SetBorderThickness(10);
    border->SetCornerRadius(10);
    border->SetChild(layoutRoot_);
    SetContent(border);

    // Puts the sample ring in place and fills the strip and hex text before the panel is first
    // shown. It needs the slider's value, which is 255 by now.
    UpdateSample(sampleX_, sampleY_);
    // Over the form it holds the keyboard: Enter is OK, Escape Cancel, and the focus starts on OK.
    SetModal(toolkit::ModalLayer{btnOk_, btnCancel_, btnOk_});
    // The panel stays collapsed until Show is called with a swatch.
    SetVisibility(toolkit::Visibility::Collapsed);
}

void ColorPicker::BuildHueBar(toolkit::Canvas& canvas) {
    // Red stands at both ends because the hue is a circle: UpdateSelection maps the top of the bar
    // to 0 degrees and the bottom to 360.
    const std::vector<toolkit::GradientStop> stops{
        {Color::FromUInt(0xffff0000), 0.00}, {Color::FromUInt(0xffffff00), 0.17},
        {Color::FromUInt(0xff00ff00), 0.33}, {Color::FromUInt(0xff00ffff), 0.50},
        {Color::FromUInt(0xff0000ff), 0.66}, {Color::FromUInt(0xffff00ff), 0.83},
        {Color::FromUInt(0xffff0000), 1.00}};
    Place(canvas, Rect("", 20, SquareSize, toolkit::LinearGradientBrush({0, 0}, {0, 1}, stops)), 0, 0);

    hueSelector_->SetName("HueSelector");
    hueSelector_->SetWidth(20);
    hueSelector_->SetHeight(8);
    hueSelector_->SetIsHitTestVisible(false);
    hueSelector_->Children().Add(Arrow(0, 5));
    hueSelector_->Children().Add(Arrow(20, 15));
    // The marker is 8 high, so a top of -4 puts its tips level with position 0. UpdateSelection
    // subtracts the same 4.
    Place(canvas, hueSelector_, 0, -4);

    rectHueMonitor_->MouseLeftButtonDown += [this](toolkit::MouseButtonEventArgs& e) {
        // The drag flag follows the result of the capture, so without a capture later moves are
        // ignored. The press itself still selects a hue.
        sliderMouseDown_ = rectHueMonitor_->CaptureMouse();
        UpdateSelection(Whole(e.GetPosition(rectHueMonitor_.get()).Y));
        e.Handled = true;
    };
    rectHueMonitor_->MouseMove += [this](toolkit::MouseEventArgs& e) {
        if (!sliderMouseDown_) return;
        // With the mouse captured, moves arrive from beyond the bar too. The clamp holds the hue
        // at the nearer end.
        UpdateSelection(std::clamp(Whole(e.GetPosition(rectHueMonitor_.get()).Y), 0, SquareSize));
    };
    rectHueMonitor_->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& e) {
        sliderMouseDown_ = false;
        rectHueMonitor_->ReleaseMouseCapture();
        e.Handled = true;
    };
    // Capture can end without a button release here. Clearing the flag then keeps later moves over
    // the bar from changing the hue with no button held.
    rectHueMonitor_->LostMouseCapture += [this] { sliderMouseDown_ = false; };
    // Added after the gradient and the marker, so it lies above both and receives the mouse.
    Place(canvas, rectHueMonitor_, 0, 0);
}

void ColorPicker::BuildSquare(toolkit::Canvas& canvas) {
    auto square = std::make_shared<toolkit::Canvas>();
    // Three layers make up the square: the plain hue, white fading out to the right, and black
    // fading out upwards. The top left is therefore white, the top right the pure hue and the
    // whole bottom edge black, which matches the saturation and value that UpdateSample derives
    // from x and y.
    square->Children().Add(rectSample_);
    square->Children().Add(
        Rect("rectWhiteGradient", SquareSize, SquareSize,
             toolkit::LinearGradientBrush(
                 {0, 0}, {1, 0}, {{Color::FromUInt(0xffffffff), 0}, {Color::FromUInt(0x00ffffff), 1}})));
    square->Children().Add(
        Rect("rectBlackGradient", SquareSize, SquareSize,
             toolkit::LinearGradientBrush(
                 {0, 1}, {0, 0}, {{Color::FromUInt(0xff000000), 0}, {Color::FromUInt(0x00000000), 1}})));

    sampleSelector_->SetName("SampleSelector");
    sampleSelector_->SetWidth(10);
    sampleSelector_->SetHeight(10);
    sampleSelector_->SetIsHitTestVisible(false);
    sampleSelector_->Children().Add(Ring(toolkit::Colors::White, 3));
    sampleSelector_->Children().Add(Ring(toolkit::Colors::Black, 1));
    square->Children().Add(sampleSelector_);

    // A press lands inside the square; a drag may leave it, and the sample stays at its edge.
    enum class Bounds { AsIs, ClampToSquare };
    // The press and move handlers each keep a copy of this lambda, as the local one is gone once
    // BuildSquare returns.
    const auto store = [this](toolkit::MouseEventArgs& e, Bounds bounds) {
        const bool clamp = bounds == Bounds::ClampToSquare;
        const toolkit::Point p = e.GetPosition(rectSampleMonitor_.get());
        sampleX_ = clamp ? std::clamp(Whole(p.X), 0, SquareSize) : Whole(p.X);
        sampleY_ = clamp ? std::clamp(Whole(p.Y), 0, SquareSize) : Whole(p.Y);
        UpdateSample(sampleX_, sampleY_);
    };
    rectSampleMonitor_->MouseLeftButtonDown += [this, store](toolkit::MouseButtonEventArgs& e) {
        sampleMouseDown_ = rectSampleMonitor_->CaptureMouse();
        store(e, Bounds::AsIs);
        e.Handled = true;
    };
    rectSampleMonitor_->MouseMove += [this, store](toolkit::MouseEventArgs& e) {
        if (sampleMouseDown_) store(e, Bounds::ClampToSquare);
    };
    rectSampleMonitor_->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& e) {
        rectSampleMonitor_->ReleaseMouseCapture();
        sampleMouseDown_ = false;
        e.Handled = true;
    };
    // Ends the drag when the capture is lost by other means than a release, as on the hue bar.
    rectSampleMonitor_->LostMouseCapture += [this] { sampleMouseDown_ = false; };
    square->Children().Add(rectSampleMonitor_);
    Place(canvas, square, 20, 0);
}

void ColorPicker::BuildResultStrip(toolkit::Canvas& canvas) {
    auto strip = std::make_shared<toolkit::Canvas>();
    strip->Children().Add(selectedColorStrip_);
    // Covers the left 70 of the strip's 218, so the white hex text stays readable whatever colour
    // is chosen. The other 148 show the colour.
    strip->Children().Add(Rect("", 70, 20, toolkit::SolidBrush(toolkit::Colors::Black)));
    hexValue_->SetName("HexValue");
    hexValue_->SetFontFamily("Arial");
    hexValue_->SetFontSize(11);
    hexValue_->SetForeground(toolkit::SolidBrush(toolkit::Colors::White));
    hexValue_->SetWidth(100);
    Place(*strip, hexValue_, 5, 4);
    Place(canvas, strip, 0, SquareSize);
}

namespace {

// The framework's plain button look (light face, grey edge): the toolkit's own buttons have no
// chrome, which would leave black captions on the panel's black.
void PlainButton(toolkit::Button& button, const char* name, const char* caption,
                 toolkit::HorizontalAlignment side) {
    button.SetName(name);
    button.SetCaption(caption);
    button.SetWidth(100);
    button.SetHorizontalAlignment(side);
    button.SetBackground(toolkit::SolidBrush(Color::FromUInt(0xFFDDDDDD)));
    button.SetBorderBrush(toolkit::SolidBrush(Color::FromUInt(0xFF707070)));
    button.SetBorderThickness(1);
    button.SetForeground(toolkit::SolidBrush(toolkit::Colors::Black));
    // The plain look's focus rectangle: a dark line inside the edge.
    button.GotFocus += [&button] { button.SetRing(toolkit::SolidBrush(toolkit::Colors::Black)); };
    // Both focus handlers refer to the button they are attached to, so the button has to outlive
    // its subscriptions.
    button.LostFocus += [&button] { button.SetRing(nullptr); };
}

} // namespace

void ColorPicker::BuildButtons(toolkit::Canvas& canvas) {
    auto buttons = std::make_shared<toolkit::Grid>();
    // Two buttons 100 wide, aligned to opposite sides, leave a gap of 18 between them.
    buttons->SetWidth(218);
    PlainButton(*btnCancel_, "BtnCancel", "Cancel", toolkit::HorizontalAlignment::Left);
    // Cancel leaves the swatch untouched, since the chosen colour is held in the picker until
    // Accept.
    btnCancel_->Click += [this] { Hide(); };
    PlainButton(*btnOk_, "BtnOK", "OK", toolkit::HorizontalAlignment::Right);
    btnOk_->Click += [this] { Accept(); };
    buttons->Children().Add(btnCancel_);
    buttons->Children().Add(btnOk_);
    Place(canvas, buttons, 0, 202);
}

std::uint8_t ColorPicker::SliderAlpha() const {
    // The clamp comes before the narrowing to a byte, so an out-of-range value cannot wrap round.
    // A value of 254.9 gives 254.
    return static_cast<std::uint8_t>(std::clamp(Whole(sliderOpacity_->Value()), 0, 255));
}

void ColorPicker::UpdateSelection(int y) {
    // Scales y to whole steps from 0 to 255, which times 6 gives the position in the colour space.
    // Halfway down the bar, 127.5 is cut to 127 and the position is 762; at the bottom it is 1530.
    const int huePos = Whole(y / static_cast<double>(SquareSize) * 255);
    rectSample_->SetFill(toolkit::SolidBrush(colorSpace_.GetColorFromPosition(huePos * 6, SliderAlpha())));
    toolkit::Canvas::SetTop(*hueSelector_, y - 4);
    // Taken from y itself and not from the rounded huePos, so the hue keeps the finer value:
    // halfway down gives 180 degrees.
    selectedHue_ = static_cast<float>(y / static_cast<double>(SquareSize)) * 360.0f;
    // The sample stays where it is, but its colour has to be worked out again for the new hue.
    UpdateSample(sampleX_, sampleY_);
}

void ColorPicker::UpdateSample(int x, int y) {
    toolkit::Canvas::SetLeft(*sampleSelector_, x - 5);
    toolkit::Canvas::SetTop(*sampleSelector_, y - 5);
    // Brightness falls from 1 at the top to 0 at the bottom, and saturation rises from 0 at the
    // left to 1 at the right. At x = SquareSize and y = 0 both are 1, the pure hue. The division
    // is done in double because two ints would give 0 everywhere but at the far edge.
    const float value = 1.0f - static_cast<float>(y / static_cast<double>(SquareSize));
    const float saturation = static_cast<float>(x / static_cast<double>(SquareSize));
    selectedColor_ = colorSpace_.ConvertHsvToRgb(selectedHue_, saturation, value);
    // The conversion takes no alpha and its result replaces the whole colour, so the slider's
    // alpha must be set after it.
    selectedColor_.A = SliderAlpha();
    ShowSelectedColor();
}

void ColorPicker::ShowSelectedColor() {
    selectedColorStrip_->SetFill(toolkit::SolidBrush(selectedColor_));
    hexValue_->SetText(colorSpace_.GetHexCode(selectedColor_));
}

void ColorPicker::Show(ColorPickerButton& swatch) {
    // Only the address is kept, and Hide does not clear it, so the swatch must stay alive for as
    // long as Accept can run.
    colorPickerBtn_ = &swatch;
    // The swatch's colour is taken over as it stands, so pressing OK without touching another
    // control hands the same colour back.
    selectedColor_ = swatch.SelectedColor();
    ShowSelectedColor();
    SetVisibility(toolkit::Visibility::Visible);
}

void ColorPicker::Hide() {
    SetVisibility(toolkit::Visibility::Collapsed);
}

void ColorPicker::Accept() {
    // The pointer is tested in case no swatch has been set through Show. The swatch receives its
    // brush before the form is told to update the preview, so the new colour is already in place
    // by then.
    if (colorPickerBtn_) colorPickerBtn_->SetSelectedBrush(toolkit::SolidBrush(selectedColor_));
    UserSettingsForm::OnUpdatePreview(*this);
    Hide();
}

} // namespace Morvanel::UI::Controls::UserSettings
