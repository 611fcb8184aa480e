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
    arrow->SetData(toolkit::Geometry::Polygon({{baseX, 0}, {tipX, 4}, {baseX, 8}}));
    arrow->SetFill(toolkit::SolidBrush(toolkit::Colors::White));
    arrow->SetIsHitTestVisible(false);
    return arrow;
}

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
    return static_cast<int>(value);
}

} // namespace

ColorPicker::ColorPicker()
    : m_selectedColor(Color::FromUInt(0xFFFF0000)), _layoutRoot(std::make_shared<toolkit::Grid>()),
      _rectHueMonitor(Monitor("rectHueMonitor", 20, SquareSize)),
      _rectSampleMonitor(Monitor("rectSampleMonitor", SquareSize, SquareSize)),
      _rectSample(
          Rect("rectSample", SquareSize, SquareSize, toolkit::SolidBrush(Color::FromUInt(0xFFFF0000)))),
      _selectedColorStrip(Rect("SelectedColor", 218, 20, toolkit::SolidBrush(m_selectedColor))),
      _hueSelector(std::make_shared<toolkit::Canvas>()), _sampleSelector(std::make_shared<toolkit::Canvas>()),
      _hexValue(std::make_shared<toolkit::TextBlock>()), _sliderOpacity(std::make_shared<toolkit::Slider>()),
      _btnOk(std::make_shared<toolkit::Button>()), _btnCancel(std::make_shared<toolkit::Button>()) {
    auto canvas = std::make_shared<toolkit::Canvas>();
    BuildHueBar(*canvas);
    BuildSquare(*canvas);
    BuildResultStrip(*canvas);

    _sliderOpacity->SetName("SliderOpacity");
    _sliderOpacity->SetOrientation(toolkit::Orientation::Vertical);
    _sliderOpacity->SetWidth(16);
    _sliderOpacity->SetHeight(SquareSize);
    _sliderOpacity->SetRange(0, 255);
    _sliderOpacity->SetValue(255);
    _sliderOpacity->SetBackground(toolkit::SolidBrush(toolkit::Colors::Black));
    _sliderOpacity->SetToolTip(
        "Transparency for allowing the book page to be visible under the chosen color.");
    _sliderOpacity->ValueChanged += [this](double, double) { UpdateSample(m_sampleX, m_sampleY); };
    Place(*canvas, _sliderOpacity, 204, 0);

    BuildButtons(*canvas);

    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetWidth(220);
    _layoutRoot->SetHeight(222);
    _layoutRoot->Children().Add(canvas);
    auto border = std::make_shared<toolkit::Border>();
    border->SetBorderBrush(toolkit::SolidBrush(toolkit::Colors::Black));
    border->SetBackground(toolkit::SolidBrush(toolkit::Colors::Black));
    border->SetBorderThickness(10);
    border->SetCornerRadius(10);
    border->SetChild(_layoutRoot);
    SetContent(border);

    UpdateSample(m_sampleX, m_sampleY);
    SetVisibility(toolkit::Visibility::Collapsed);
}

void ColorPicker::BuildHueBar(toolkit::Canvas& canvas) {
    const std::vector<toolkit::GradientStop> stops{
        {Color::FromUInt(0xffff0000), 0.00}, {Color::FromUInt(0xffffff00), 0.17},
        {Color::FromUInt(0xff00ff00), 0.33}, {Color::FromUInt(0xff00ffff), 0.50},
        {Color::FromUInt(0xff0000ff), 0.66}, {Color::FromUInt(0xffff00ff), 0.83},
        {Color::FromUInt(0xffff0000), 1.00}};
    Place(canvas, Rect("", 20, SquareSize, toolkit::LinearGradientBrush({0, 0}, {0, 1}, stops)), 0, 0);

    _hueSelector->SetName("HueSelector");
    _hueSelector->SetWidth(20);
    _hueSelector->SetHeight(8);
    _hueSelector->SetIsHitTestVisible(false);
    _hueSelector->Children().Add(Arrow(0, 5));
    _hueSelector->Children().Add(Arrow(20, 15));
    Place(canvas, _hueSelector, 0, -4);

    _rectHueMonitor->MouseLeftButtonDown += [this](toolkit::MouseButtonEventArgs& e) {
        m_sliderMouseDown = _rectHueMonitor->CaptureMouse();
        UpdateSelection(Whole(e.GetPosition(_rectHueMonitor.get()).Y));
        e.Handled = true;
    };
    _rectHueMonitor->MouseMove += [this](toolkit::MouseEventArgs& e) {
        if (!m_sliderMouseDown) return;
        UpdateSelection(std::clamp(Whole(e.GetPosition(_rectHueMonitor.get()).Y), 0, SquareSize));
    };
    _rectHueMonitor->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& e) {
        m_sliderMouseDown = false;
        _rectHueMonitor->ReleaseMouseCapture();
        e.Handled = true;
    };
    _rectHueMonitor->LostMouseCapture += [this] { m_sliderMouseDown = false; };
    Place(canvas, _rectHueMonitor, 0, 0);
}

void ColorPicker::BuildSquare(toolkit::Canvas& canvas) {
    auto square = std::make_shared<toolkit::Canvas>();
    square->Children().Add(_rectSample);
    square->Children().Add(
        Rect("rectWhiteGradient", SquareSize, SquareSize,
             toolkit::LinearGradientBrush(
                 {0, 0}, {1, 0}, {{Color::FromUInt(0xffffffff), 0}, {Color::FromUInt(0x00ffffff), 1}})));
    square->Children().Add(
        Rect("rectBlackGradient", SquareSize, SquareSize,
             toolkit::LinearGradientBrush(
                 {0, 1}, {0, 0}, {{Color::FromUInt(0xff000000), 0}, {Color::FromUInt(0x00000000), 1}})));

    _sampleSelector->SetName("SampleSelector");
    _sampleSelector->SetWidth(10);
    _sampleSelector->SetHeight(10);
    _sampleSelector->SetIsHitTestVisible(false);
    _sampleSelector->Children().Add(Ring(toolkit::Colors::White, 3));
    _sampleSelector->Children().Add(Ring(toolkit::Colors::Black, 1));
    square->Children().Add(_sampleSelector);

    // A press lands inside the square; a drag may leave it, and the sample stays at its edge.
    enum class Bounds { AsIs, ClampToSquare };
    const auto store = [this](toolkit::MouseEventArgs& e, Bounds bounds) {
        const bool clamp = bounds == Bounds::ClampToSquare;
        const toolkit::Point p = e.GetPosition(_rectSampleMonitor.get());
        m_sampleX = clamp ? std::clamp(Whole(p.X), 0, SquareSize) : Whole(p.X);
        m_sampleY = clamp ? std::clamp(Whole(p.Y), 0, SquareSize) : Whole(p.Y);
        UpdateSample(m_sampleX, m_sampleY);
    };
    _rectSampleMonitor->MouseLeftButtonDown += [this, store](toolkit::MouseButtonEventArgs& e) {
        m_sampleMouseDown = _rectSampleMonitor->CaptureMouse();
        store(e, Bounds::AsIs);
        e.Handled = true;
    };
    _rectSampleMonitor->MouseMove += [this, store](toolkit::MouseEventArgs& e) {
        if (m_sampleMouseDown) store(e, Bounds::ClampToSquare);
    };
    _rectSampleMonitor->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& e) {
        _rectSampleMonitor->ReleaseMouseCapture();
        m_sampleMouseDown = false;
        e.Handled = true;
    };
    _rectSampleMonitor->LostMouseCapture += [this] { m_sampleMouseDown = false; };
    square->Children().Add(_rectSampleMonitor);
    Place(canvas, square, 20, 0);
}

void ColorPicker::BuildResultStrip(toolkit::Canvas& canvas) {
    auto strip = std::make_shared<toolkit::Canvas>();
    strip->Children().Add(_selectedColorStrip);
    strip->Children().Add(Rect("", 70, 20, toolkit::SolidBrush(toolkit::Colors::Black)));
    _hexValue->SetName("HexValue");
    _hexValue->SetFontFamily("Arial");
    _hexValue->SetFontSize(11);
    _hexValue->SetForeground(toolkit::SolidBrush(toolkit::Colors::White));
    _hexValue->SetWidth(100);
    Place(*strip, _hexValue, 5, 4);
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
}

} // namespace

void ColorPicker::BuildButtons(toolkit::Canvas& canvas) {
    auto buttons = std::make_shared<toolkit::Grid>();
    buttons->SetWidth(218);
    PlainButton(*_btnCancel, "BtnCancel", "Cancel", toolkit::HorizontalAlignment::Left);
    _btnCancel->Click += [this] { Hide(); };
    PlainButton(*_btnOk, "BtnOK", "OK", toolkit::HorizontalAlignment::Right);
    _btnOk->Click += [this] { Accept(); };
    buttons->Children().Add(_btnCancel);
    buttons->Children().Add(_btnOk);
    Place(canvas, buttons, 0, 202);
}

std::uint8_t ColorPicker::SliderAlpha() const {
    return static_cast<std::uint8_t>(std::clamp(Whole(_sliderOpacity->Value()), 0, 255));
}

void ColorPicker::UpdateSelection(int y) {
    const int huePos = Whole(y / static_cast<double>(SquareSize) * 255);
    _rectSample->SetFill(toolkit::SolidBrush(m_colorSpace.GetColorFromPosition(huePos * 6, SliderAlpha())));
    toolkit::Canvas::SetTop(*_hueSelector, y - 4);
    m_selectedHue = static_cast<float>(y / static_cast<double>(SquareSize)) * 360.0f;
    UpdateSample(m_sampleX, m_sampleY);
}

void ColorPicker::UpdateSample(int x, int y) {
    toolkit::Canvas::SetLeft(*_sampleSelector, x - 5);
    toolkit::Canvas::SetTop(*_sampleSelector, y - 5);
    const float value = 1.0f - static_cast<float>(y / static_cast<double>(SquareSize));
    const float saturation = static_cast<float>(x / static_cast<double>(SquareSize));
    m_selectedColor = m_colorSpace.ConvertHsvToRgb(m_selectedHue, saturation, value);
    m_selectedColor.A = SliderAlpha();
    ShowSelectedColor();
}

void ColorPicker::ShowSelectedColor() {
    _selectedColorStrip->SetFill(toolkit::SolidBrush(m_selectedColor));
    _hexValue->SetText(m_colorSpace.GetHexCode(m_selectedColor));
}

void ColorPicker::Show(ColorPickerButton& swatch) {
    _colorPickerBtn = &swatch;
    m_selectedColor = swatch.SelectedColor();
    ShowSelectedColor();
    SetVisibility(toolkit::Visibility::Visible);
}

void ColorPicker::Hide() {
    SetVisibility(toolkit::Visibility::Collapsed);
}

void ColorPicker::Accept() {
    if (_colorPickerBtn) _colorPickerBtn->SetSelectedBrush(toolkit::SolidBrush(m_selectedColor));
    UserSettingsForm::OnUpdatePreview(*this);
    Hide();
}

} // namespace Morvanel::UI::Controls::UserSettings
