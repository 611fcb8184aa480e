#include "Controls/UserSettings/ColorPicker.h"
#include "Controls/UserSettings/UserSettingsForm.h"

#include "toolkit/core/Grid.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls::UserSettings {
namespace {

using toolkit::Color;
using toolkit::Point;

// A shown panel beside a swatch, and the preview updates the panel asks for.
class ColorPickerTest : public ::testing::Test {
protected:
    ColorPickerTest() {
        auto root = std::make_shared<toolkit::Grid>();
        swatch->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        swatch->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        picker->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
        picker->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
        root->Children().Add(swatch);
        root->Children().Add(picker);
        app.Show(root);
        token = UserSettingsForm::UpdatePreview += [this](toolkit::Element&) { ++previewUpdates; };
    }
    ~ColorPickerTest() override { UserSettingsForm::UpdatePreview -= token; }

    // A point of the square or the hue bar, in their own pixels.
    Point InSquare(double x, double y) const { return At(picker->SampleMonitor(), x, y); }
    Point OnHueBar(double y) const { return At(picker->HueMonitor(), 10, y); }
    static Point At(const toolkit::Element& element, double x, double y) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(element);
        return {r.X + x, r.Y + y};
    }
    void ClickOn(const toolkit::Element& element) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(element);
        app.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
    }
    void Open() {
        picker->Show(*swatch);
        app.RunPending();
    }

    toolkit::headless::HeadlessApp app;
    std::shared_ptr<ColorPickerButton> swatch = std::make_shared<ColorPickerButton>();
    std::shared_ptr<ColorPicker> picker = std::make_shared<ColorPicker>();
    int previewUpdates = 0;
    toolkit::Event<toolkit::Element&>::Token token = 0;
};

TEST_F(ColorPickerTest, StartsCollapsedOnOpaqueRedAtTheTopRightOfTheSquare) {
    EXPECT_FALSE(picker->IsVisible());
    EXPECT_EQ(picker->SelectedColor(), Color::FromUInt(0xFFFF0000));
    EXPECT_EQ(picker->HexText(), "#FFFF0000");
    EXPECT_EQ(picker->SampleX(), 180);
    EXPECT_EQ(picker->SampleY(), 0);
    EXPECT_EQ(toolkit::Canvas::GetLeft(picker->SampleSelector()), 175);
    EXPECT_EQ(toolkit::Canvas::GetTop(picker->SampleSelector()), -5);
}

TEST_F(ColorPickerTest, PointsOfTheSquare) {
    Open();
    struct Case {
        double X, Y;
        const char* Hex;
    };
    const Case cases[] = {
        {0, 0, "#FFFFFFFF"},  {0.9, 0.9, "#FFFFFFFF"}, {90, 179, "#FF010101"},
        {0, 90, "#FF7F7F7F"}, {179, 0, "#FFFF0101"},   {90, 0, "#FFFF8080"},
    };
    for (const Case& c : cases) {
        app.Click(InSquare(c.X, c.Y));
        EXPECT_EQ(picker->HexText(), c.Hex) << c.X << "," << c.Y;
    }
    // Fractions are cut off, not rounded.
    app.Click(InSquare(45.9, 90.9));
    EXPECT_EQ(picker->SampleX(), 45);
    EXPECT_EQ(picker->SampleY(), 90);
    EXPECT_EQ(toolkit::Canvas::GetLeft(picker->SampleSelector()), 40);
    EXPECT_EQ(toolkit::Canvas::GetTop(picker->SampleSelector()), 85);
}

TEST_F(ColorPickerTest, HueBarPicksTheHueAndKeepsThePoint) {
    Open();
    struct Case {
        double Y;
        const char* Hex;
        float Hue;
    };
    const Case cases[] = {{60, "#FF00FF00", 120}, {120, "#FF0000FF", 240}, {0, "#FFFF0000", 0}};
    for (const Case& c : cases) {
        app.Click(OnHueBar(c.Y));
        EXPECT_EQ(picker->HexText(), c.Hex) << c.Y;
        EXPECT_FLOAT_EQ(picker->SelectedHue(), c.Hue);
        EXPECT_EQ(toolkit::Canvas::GetTop(picker->HueSelector()), c.Y - 4);
        EXPECT_EQ(picker->SampleX(), 180);
    }
    app.Click(OnHueBar(60));
    EXPECT_EQ(picker->Sample().Fill()->SolidColor, Color::FromUInt(0xFF00FF00));
}

TEST_F(ColorPickerTest, DraggingBelowTheBarClampsAtItsEndWhichIsRedAgain) {
    Open();
    app.MouseMove(OnHueBar(100));
    app.MouseDown(OnHueBar(100));
    EXPECT_NE(picker->HexText(), "#FFFF0000");
    app.MouseMove(OnHueBar(400));
    EXPECT_EQ(toolkit::Canvas::GetTop(picker->HueSelector()), 176);
    EXPECT_FLOAT_EQ(picker->SelectedHue(), 360);
    EXPECT_EQ(picker->HexText(), "#FFFF0000");
    EXPECT_EQ(picker->Sample().Fill()->SolidColor, Color::FromUInt(0xFFFF0000));
    app.MouseUp(OnHueBar(400));
    // Released: moves no longer choose.
    app.MouseMove(OnHueBar(60));
    EXPECT_EQ(picker->HexText(), "#FFFF0000");
}

TEST_F(ColorPickerTest, DraggingInTheSquareFollowsAndClampsToIt) {
    Open();
    app.MouseMove(InSquare(90, 90));
    app.MouseDown(InSquare(90, 90));
    app.MouseMove(InSquare(-50, 300));
    EXPECT_EQ(picker->SampleX(), 0);
    EXPECT_EQ(picker->SampleY(), 180);
    EXPECT_EQ(picker->HexText(), "#FF000000");
    app.MouseMove(InSquare(500, -20));
    EXPECT_EQ(picker->HexText(), "#FFFF0000");
    app.MouseUp(InSquare(500, -20));
    app.MouseMove(InSquare(0, 0));
    EXPECT_EQ(picker->HexText(), "#FFFF0000");
}

TEST_F(ColorPickerTest, OpacitySliderSetsTheAlpha) {
    Open();
    picker->Opacity().SetValue(128);
    EXPECT_EQ(picker->HexText(), "#80FF0000");
    EXPECT_EQ(picker->SelectedColorStrip().Fill()->SolidColor, Color::FromUInt(0x80FF0000));
    // The square's base keeps the alpha of the last hue choice.
    EXPECT_EQ(picker->Sample().Fill()->SolidColor.A, 255);
    app.Click(OnHueBar(0));
    EXPECT_EQ(picker->Sample().Fill()->SolidColor.A, 128);
    EXPECT_EQ(picker->Opacity().ToolTip(),
              "Transparency for allowing the book page to be visible under the chosen color.");
}

TEST_F(ColorPickerTest, OkAtOnceGivesTheSwatchItsOwnColourAndUpdatesThePreview) {
    swatch->SetSelectedBrush(toolkit::SolidBrush(Color::FromUInt(0x12345678)));
    Open();
    EXPECT_TRUE(picker->IsVisible());
    EXPECT_EQ(picker->HexText(), "#12345678");
    ClickOn(picker->OKButton());
    EXPECT_FALSE(picker->IsVisible());
    EXPECT_EQ(swatch->SelectedColor(), Color::FromUInt(0x12345678));
    EXPECT_EQ(previewUpdates, 1);
}

TEST_F(ColorPickerTest, OkGivesTheChosenColourCancelChangesNothing) {
    Open();
    app.Click(InSquare(0, 90));
    ClickOn(picker->CancelButton());
    EXPECT_FALSE(picker->IsVisible());
    EXPECT_EQ(swatch->SelectedColor(), Color::FromUInt(0xFFFF0000));
    EXPECT_EQ(previewUpdates, 0);

    // Hue, point and opacity are kept between openings; the swatch's colour is shown first.
    swatch->SetSelectedBrush(toolkit::SolidBrush(Color::FromUInt(0xFF0000FF)));
    Open();
    EXPECT_EQ(picker->SampleY(), 90);
    EXPECT_EQ(picker->HexText(), "#FF0000FF");
    picker->Opacity().SetValue(64);
    ClickOn(picker->OKButton());
    EXPECT_EQ(swatch->SelectedColor(), Color::FromUInt(0x407F7F7F));
    EXPECT_EQ(previewUpdates, 1);
}

TEST_F(ColorPickerTest, SwatchRaisesClickOnRelease) {
    int clicks = 0;
    ColorPickerButton* sender = nullptr;
    swatch->Click += [&](ColorPickerButton& s) {
        ++clicks;
        sender = &s;
    };
    ClickOn(swatch->Swatch());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, swatch.get());
    EXPECT_EQ(swatch->Swatch().Cursor(), toolkit::Cursor::Hand);
    const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(swatch->Swatch());
    EXPECT_EQ(r.Width, 50);
    EXPECT_EQ(r.Height, 18);
}

} // namespace
} // namespace Morvanel::UI::Controls::UserSettings
