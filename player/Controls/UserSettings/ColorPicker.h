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

    toolkit::Color SelectedColor() const { return selectedColor_; }
    float SelectedHue() const { return selectedHue_; }
    int SampleX() const { return sampleX_; }
    int SampleY() const { return sampleY_; }
    std::string HexText() const { return hexValue_->Text(); }

    toolkit::Rectangle& HueMonitor() { return *rectHueMonitor_; }
    toolkit::Rectangle& SampleMonitor() { return *rectSampleMonitor_; }
    toolkit::Rectangle& Sample() { return *rectSample_; }
    toolkit::Rectangle& SelectedColorStrip() { return *selectedColorStrip_; }
    toolkit::Canvas& HueSelector() { return *hueSelector_; }
    toolkit::Canvas& SampleSelector() { return *sampleSelector_; }
    toolkit::Slider& Opacity() { return *sliderOpacity_; }
    toolkit::Button& OKButton() { return *btnOk_; }
    toolkit::Button& CancelButton() { return *btnCancel_; }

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

    ColorSpace colorSpace_;
    bool sliderMouseDown_ = false;
    bool sampleMouseDown_ = false;
    float selectedHue_ = 0;
    int sampleX_ = SquareSize;
    int sampleY_ = 0;
    toolkit::Color selectedColor_;
    ColorPickerButton* colorPickerBtn_ = nullptr;

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::Rectangle> rectHueMonitor_, rectSampleMonitor_, rectSample_, selectedColorStrip_;
    std::shared_ptr<toolkit::Canvas> hueSelector_, sampleSelector_;
    std::shared_ptr<toolkit::TextBlock> hexValue_;
    std::shared_ptr<toolkit::Slider> sliderOpacity_;
    std::shared_ptr<toolkit::Button> btnOk_, btnCancel_;
};

} // namespace Morvanel::UI::Controls::UserSettings
