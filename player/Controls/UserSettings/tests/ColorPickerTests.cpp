/*
 * Drives a ColorPicker with simulated mouse input and checks the colour it reports, where its
 * markers sit and what the swatch receives. The fixture shows the picker and a swatch in one
 * HeadlessApp; a test calls Open, then aims clicks and drags through InSquare and OnHueBar, which
 * turn panel pixels into surface coordinates. Mouse input changes a hue and a point that the
 * picker keeps along with its opacity. OK hands the resulting colour to the swatch and raises the
 * static UserSettingsForm::UpdatePreview, which the fixture counts.
 */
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
        swatch_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        swatch_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        picker_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
        picker_->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
        root->Children().Add(swatch_);
        root->Children().Add(picker_);
        app_.Show(root);
        // The event is static and the lambda captures this, so the token is kept for the
        // destructor: without the removal there, a later test's update would call into a destroyed
        // fixture.
        token_ = UserSettingsForm::UpdatePreview += [this](toolkit::Element&) { ++previewUpdates_; };
    }
    ~ColorPickerTest() override { UserSettingsForm::UpdatePreview -= token_; }

    // A point of the square or the hue bar, in their own pixels.
    Point InSquare(double x, double y) const { return At(picker_->SampleMonitor(), x, y); }
    // Only y chooses the hue; x is held at 10. The bar spreads 360 degrees over 180 pixels, so y =
    // 60 gives hue 120.
    Point OnHueBar(double y) const { return At(picker_->HueMonitor(), 10, y); }
    // The bounds are read at the time of the call, so the picker must be open first. The point may
    // lie outside the element; the drag tests use this to leave it.
    static Point At(const toolkit::Element& element, double x, double y) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(element);
        return {r.X + x, r.Y + y};
    }
    void ClickOn(const toolkit::Element& element) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(element);
        app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
    }
    void Open() {
        // The swatch passed here supplies the colour shown first and receives the result of OK.
        picker_->Show(*swatch_);
        app_.RunPending();
    }

    toolkit::headless::HeadlessApp app_;
    std::shared_ptr<ColorPickerButton> swatch_ = std::make_shared<ColorPickerButton>();
    std::shared_ptr<ColorPicker> picker_ = std::make_shared<ColorPicker>();
    int previewUpdates_ = 0;
    toolkit::Event<toolkit::Element&>::Token token_ = 0;
};

TEST_F(ColorPickerTest, StartsCollapsedOnOpaqueRedAtTheTopRightOfTheSquare) {
    EXPECT_FALSE(picker_->IsVisible());
    EXPECT_EQ(picker_->SelectedColor(), Color::FromUInt(0xFFFF0000));
    EXPECT_EQ(picker_->HexText(), "#FFFF0000");
    // The square runs from 0 to 180 both ways, with saturation growing to the right and brightness
    // falling downwards, so (180, 0) is the pure hue. The selector is placed 5 pixels left of and
    // above its point: 180 - 5 = 175 and 0 - 5 = -5.
    EXPECT_EQ(picker_->SampleX(), 180);
    EXPECT_EQ(picker_->SampleY(), 0);
    EXPECT_EQ(toolkit::Canvas::GetLeft(picker_->SampleSelector()), 175);
    EXPECT_EQ(toolkit::Canvas::GetTop(picker_->SampleSelector()), -5);
}

TEST_F(ColorPickerTest, PointsOfTheSquare) {
    Open();
    struct Case {
        double X, Y;
        const char* Hex;
    };
    // Saturation is x / 180 and brightness 1 - y / 180. At (90, 179) the strongest channel is 255
    // / 180 = 1.42 and the others 0.71, and both give 1. At (0, 90) there is no saturation and the
    // grey 127.5 is cut to 7F, while at (90, 0) the same 127.5 is rounded to 80.
    const Case cases[] = {
        {0, 0, "#FFFFFFFF"},  {0.9, 0.9, "#FFFFFFFF"}, {90, 179, "#FF010101"},
        {0, 90, "#FF7F7F7F"}, {179, 0, "#FFFF0101"},   {90, 0, "#FFFF8080"},
    };
    for (const Case& c : cases) {
        app_.Click(InSquare(c.X, c.Y));
        EXPECT_EQ(picker_->HexText(), c.Hex) << c.X << "," << c.Y;
    }
    // Fractions are cut off, not rounded.
    app_.Click(InSquare(45.9, 90.9));
    EXPECT_EQ(picker_->SampleX(), 45);
    EXPECT_EQ(picker_->SampleY(), 90);
    EXPECT_EQ(toolkit::Canvas::GetLeft(picker_->SampleSelector()), 40);
    EXPECT_EQ(toolkit::Canvas::GetTop(picker_->SampleSelector()), 85);
}

TEST_F(ColorPickerTest, HueBarPicksTheHueAndKeepsThePoint) {
    Open();
    struct Case {
        double Y;
        const char* Hex;
        float Hue;
    };
    // The point stays at the top right, so the text shows the pure hue: y = 120 is 240 degrees,
    // blue. Ending on 0 makes the return to red a real change.
    const Case cases[] = {{60, "#FF00FF00", 120}, {120, "#FF0000FF", 240}, {0, "#FFFF0000", 0}};
    for (const Case& c : cases) {
        app_.Click(OnHueBar(c.Y));
        EXPECT_EQ(picker_->HexText(), c.Hex) << c.Y;
        EXPECT_FLOAT_EQ(picker_->SelectedHue(), c.Hue);
        EXPECT_EQ(toolkit::Canvas::GetTop(picker_->HueSelector()), c.Y - 4);
        EXPECT_EQ(picker_->SampleX(), 180);
    }
    app_.Click(OnHueBar(60));
    EXPECT_EQ(picker_->Sample().Fill()->SolidColor, Color::FromUInt(0xFF00FF00));
}

TEST_F(ColorPickerTest, DraggingBelowTheBarClampsAtItsEndWhichIsRedAgain) {
    Open();
    app_.MouseMove(OnHueBar(100));
    app_.MouseDown(OnHueBar(100));
    // The press alone already chooses: y = 100 is hue 200, so the red checked below has to come
    // from the drag.
    EXPECT_NE(picker_->HexText(), "#FFFF0000");
    app_.MouseMove(OnHueBar(400));
    // 400 is clamped to the end of the bar at 180, and the marker sits 4 pixels above the chosen
    // y.
    EXPECT_EQ(toolkit::Canvas::GetTop(picker_->HueSelector()), 176);
    EXPECT_FLOAT_EQ(picker_->SelectedHue(), 360);
    EXPECT_EQ(picker_->HexText(), "#FFFF0000");
    EXPECT_EQ(picker_->Sample().Fill()->SolidColor, Color::FromUInt(0xFFFF0000));
    app_.MouseUp(OnHueBar(400));
    // Released: moves no longer choose.
    app_.MouseMove(OnHueBar(60));
    EXPECT_EQ(picker_->HexText(), "#FFFF0000");
}

TEST_F(ColorPickerTest, DraggingInTheSquareFollowsAndClampsToIt) {
    Open();
    app_.MouseMove(InSquare(90, 90));
    app_.MouseDown(InSquare(90, 90));
    // The drag goes on outside the square and each coordinate is clamped by itself: (-50, 300)
    // becomes (0, 180), where brightness 0 is black, and (500, -20) becomes (180, 0), the pure
    // hue.
    app_.MouseMove(InSquare(-50, 300));
    EXPECT_EQ(picker_->SampleX(), 0);
    EXPECT_EQ(picker_->SampleY(), 180);
    EXPECT_EQ(picker_->HexText(), "#FF000000");
    app_.MouseMove(InSquare(500, -20));
    EXPECT_EQ(picker_->HexText(), "#FFFF0000");
    app_.MouseUp(InSquare(500, -20));
    app_.MouseMove(InSquare(0, 0));
    EXPECT_EQ(picker_->HexText(), "#FFFF0000");
}

TEST_F(ColorPickerTest, ADragWhoseReleaseThePageNeverSeesStopsWhereItWas) {
    // The window lost the pointer, or the button came up outside it and the next move has no button.
    enum class Loss { CaptureLost, MoveWithoutButton };
    enum class Where { Square, HueBar };
    // One picker serves the four combinations, square first. Those drags leave the point at (120,
    // 120), with saturation 2/3 and brightness 1/3, so in the hue bar cases a moving hue does
    // change the text.
    for (const Where where : {Where::Square, Where::HueBar})
        for (const Loss loss : {Loss::CaptureLost, Loss::MoveWithoutButton}) {
            SCOPED_TRACE(testing::Message()
                         << (where == Where::Square ? "square, " : "hue bar, ")
                         << (loss == Loss::CaptureLost ? "capture lost" : "missed release"));
            Open();
            const auto at = [this, where](double d) {
                return where == Where::Square ? InSquare(d, d) : OnHueBar(d);
            };
            app_.MouseMove(at(30));
            app_.MouseDown(at(30));
            app_.MouseMove(at(120));
            const std::string dragged = picker_->HexText();
            if (loss == Loss::CaptureLost)
                app_.LoseCapture();
            else
                app_.MissRelease();
            app_.MouseMove(at(60));
            app_.MouseMove(at(150));
            EXPECT_EQ(picker_->HexText(), dragged);
            app_.MouseUp(at(150));
            EXPECT_EQ(picker_->HexText(), dragged);
        }
}

TEST_F(ColorPickerTest, OpacitySliderSetsTheAlpha) {
    Open();
    picker_->Opacity().SetValue(128);
    EXPECT_EQ(picker_->HexText(), "#80FF0000");
    EXPECT_EQ(picker_->SelectedColorStrip().Fill()->SolidColor, Color::FromUInt(0x80FF0000));
    // The square's base keeps the alpha of the last hue choice.
    EXPECT_EQ(picker_->Sample().Fill()->SolidColor.A, 255);
    // y = 0 picks the same red again, so the alpha is what changes in the fill.
    app_.Click(OnHueBar(0));
    EXPECT_EQ(picker_->Sample().Fill()->SolidColor.A, 128);
    EXPECT_EQ(picker_->Opacity().ToolTip(),
              "Transparency for allowing the book page to be visible under the chosen color.");
}

TEST_F(ColorPickerTest, OkAtOnceGivesTheSwatchItsOwnColourAndUpdatesThePreview) {
    // This colour fits neither the picker's starting hue and point nor its opacity. It comes back
    // unchanged because nothing is chosen between Show and OK.
    swatch_->SetSelectedBrush(toolkit::SolidBrush(Color::FromUInt(0x12345678)));
    Open();
    EXPECT_TRUE(picker_->IsVisible());
    EXPECT_EQ(picker_->HexText(), "#12345678");
    ClickOn(picker_->OKButton());
    EXPECT_FALSE(picker_->IsVisible());
    EXPECT_EQ(swatch_->SelectedColor(), Color::FromUInt(0x12345678));
    EXPECT_EQ(previewUpdates_, 1);
}

TEST_F(ColorPickerTest, OkGivesTheChosenColourCancelChangesNothing) {
    Open();
    app_.Click(InSquare(0, 90));
    ClickOn(picker_->CancelButton());
    EXPECT_FALSE(picker_->IsVisible());
    EXPECT_EQ(swatch_->SelectedColor(), Color::FromUInt(0xFFFF0000));
    EXPECT_EQ(previewUpdates_, 0);

    // Hue, point and opacity are kept between openings; the swatch's colour is shown first.
    swatch_->SetSelectedBrush(toolkit::SolidBrush(Color::FromUInt(0xFF0000FF)));
    Open();
    EXPECT_EQ(picker_->SampleY(), 90);
    EXPECT_EQ(picker_->HexText(), "#FF0000FF");
    // Moving the slider replaces the shown blue with a colour computed from the kept parts: the
    // point (0, 90) from the cancelled opening gives 7F7F7F and opacity 64 is 0x40, so OK delivers
    // 407F7F7F.
    picker_->Opacity().SetValue(64);
    ClickOn(picker_->OKButton());
    EXPECT_EQ(swatch_->SelectedColor(), Color::FromUInt(0x407F7F7F));
    EXPECT_EQ(previewUpdates_, 1);
}

TEST_F(ColorPickerTest, EachStopShowsTheKeyboardFocusWhileItHasIt) {
    Open();
    struct Stop {
        const char* name;
        toolkit::Control* control;
    };
    const Stop stops[] = {
        {"opacity", &picker_->Opacity()}, {"Cancel", &picker_->CancelButton()}, {"OK", &picker_->OKButton()}};
    // A ring on a button; a frame on the slider (it has no ring).
    const auto shows = [](toolkit::Control& c) {
        if (const auto* button = c.As<toolkit::Button>()) return button->Ring() != nullptr;
        return c.BorderThickness().Left > 0 && c.BorderBrush() != nullptr;
    };
    for (const Stop& focused : stops) {
        ASSERT_TRUE(focused.control->Focus()) << focused.name;
        // The stops without the focus are checked too, so a ring or frame left behind by the
        // previous stop fails here.
        for (const Stop& stop : stops)
            EXPECT_EQ(shows(*stop.control), stop.control == focused.control)
                << stop.name << " with the focus on " << focused.name;
    }
}

TEST_F(ColorPickerTest, SwatchRaisesClickOnRelease) {
    int clicks = 0;
    ColorPickerButton* sender = nullptr;
    swatch_->Click += [&](ColorPickerButton& s) {
        ++clicks;
        sender = &s;
    };
    // The click goes to the inner Swatch element, but the event passes the ColorPickerButton
    // around it.
    ClickOn(swatch_->Swatch());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, swatch_.get());
    EXPECT_EQ(swatch_->Swatch().Cursor(), toolkit::Cursor::Hand);
    const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(swatch_->Swatch());
    EXPECT_EQ(r.Width, 50);
    EXPECT_EQ(r.Height, 18);
}

} // namespace
} // namespace Morvanel::UI::Controls::UserSettings
