#pragma once

#include "Controls/UserSettings/ColorPickerButton.h"
#include "Controls/UserSettings/ColorSpace.h"

#include "toolkit/core/Button.h"
#include "toolkit/core/Canvas.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/Slider.h"
#include "toolkit/core/TextBlock.h"

#include <cstdint>
#include <memory>

namespace Morvanel::UI::Controls::UserSettings {

// The colour panel of the settings form: a hue bar, a saturation / value square and an opacity
// slider. A swatch opens it; OK gives that swatch the chosen colour and redraws the form's preview,
// Cancel changes nothing. Hue, point, opacity and swatch are kept between openings.
class ColorPicker : public toolkit::UserControl {
public:
    static constexpr int SquareSize = 180;

    ColorPicker();

    // Opens the panel on the swatch's own colour.
    void Show(ColorPickerButton& swatch);
    void Hide();

    toolkit::Color SelectedColor() const { return m_selectedColor; }
    float SelectedHue() const { return m_selectedHue; }
    int SampleX() const { return m_sampleX; }
    int SampleY() const { return m_sampleY; }
    std::string HexText() const { return _hexValue->Text(); }

    toolkit::Rectangle& HueMonitor() { return *_rectHueMonitor; }
    toolkit::Rectangle& SampleMonitor() { return *_rectSampleMonitor; }
    toolkit::Rectangle& Sample() { return *_rectSample; }
    toolkit::Rectangle& SelectedColorStrip() { return *_selectedColorStrip; }
    toolkit::Canvas& HueSelector() { return *_hueSelector; }
    toolkit::Canvas& SampleSelector() { return *_sampleSelector; }
    toolkit::Slider& Opacity() { return *_sliderOpacity; }
    toolkit::Button& OKButton() { return *_btnOk; }
    toolkit::Button& CancelButton() { return *_btnCancel; }

private:
    void BuildHueBar(toolkit::Canvas& canvas);
    void BuildSquare(toolkit::Canvas& canvas);
    void BuildResultStrip(toolkit::Canvas& canvas);
    void BuildButtons(toolkit::Canvas& canvas);
    // The hue at that place of the bar; the colour at the stored point follows.
    void UpdateSelection(int y);
    // The colour at that point of the square, with the slider's alpha.
    void UpdateSample(int x, int y);
    void ShowSelectedColor();
    std::uint8_t SliderAlpha() const;
    void Accept();

    ColorSpace m_colorSpace;
    bool m_sliderMouseDown = false;
    bool m_sampleMouseDown = false;
    float m_selectedHue = 0;
    int m_sampleX = SquareSize;
    int m_sampleY = 0;
    toolkit::Color m_selectedColor;
    ColorPickerButton* _colorPickerBtn = nullptr;

    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<toolkit::Rectangle> _rectHueMonitor, _rectSampleMonitor, _rectSample, _selectedColorStrip;
    std::shared_ptr<toolkit::Canvas> _hueSelector, _sampleSelector;
    std::shared_ptr<toolkit::TextBlock> _hexValue;
    std::shared_ptr<toolkit::Slider> _sliderOpacity;
    std::shared_ptr<toolkit::Button> _btnOk, _btnCancel;
};

} // namespace Morvanel::UI::Controls::UserSettings
