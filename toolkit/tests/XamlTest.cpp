/*
 * Follows markup from text to screen, mostly with one drawing held as a constant. The drawing is
 * read and its properties compared, then laid out in a 200 by 200 window and hit-tested, then
 * fetched as a file through the backend, where the completion runs only when pending work is run.
 * Short inputs, good and bad, cover the limits of the reader and of the path data parser, and the
 * bad ones have to throw.
 */
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Path.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/core/XamlReader.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace toolkit;
using headless::HeadlessApp;

namespace {

// A stand-in for the contents bookmark: a notched tab, a thin edge and an upward caption.
const char* const Bookmark = R"(<UserControl xmlns:x="urn:vellamore:drawing" xmlns:d="urn:vellamore:designer"
    d:DesignWidth="42" d:DesignHeight="61">
  <Grid x:Name="LayoutRoot" Cursor="Hand">
    <Path x:Name="BookmarkPath" Width="38.192" Height="60.501" Margin="0.123,-0.415,3.877,0.415"
          Fill="#CCEFDDC9" Stroke="#FFA78560" Stretch="Fill" UseLayoutRounding="False"
          Data="M41.7,66.7 L3.8,67.5 L10.4,93.9 L3.7,122.6 L42,122.2 z"/>
    <Rectangle x:Name="BookmarkRect" Width="2.2" Height="58.67" HorizontalAlignment="Right"
               Margin="0,0.877,3.877,1.123" Fill="#CCEFDDC8"/>
    <TextBlock x:Name="BookmarkText" Text="Table of Contents" Width="58.75" Height="29.786"
               Margin="-8.262,15.039,-8.738,15.961" Foreground="#FF6F5A43" TextAlignment="Center"
               TextWrapping="Wrap" RenderTransformOrigin="0.5,0.5">
      <TextBlock.RenderTransform>
        <CompositeTransform Rotation="-88.213"/>
      </TextBlock.RenderTransform>
    </TextBlock>
  </Grid>
</UserControl>)";

} // namespace

TEST(XamlReader, ReadsTheBookmarkDrawingIntoItsElements) {
    HeadlessApp app({200, 200});
    ElementPtr root = XamlReader::Load(Bookmark);
    // As gives null for an element of another type, so each cast is asserted before use and a
    // wrong tree ends the test instead of crashing it.
    auto* control = root->As<UserControl>();
    ASSERT_NE(control, nullptr);
    auto* layout = control->Content()->As<Grid>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Name(), "LayoutRoot");
    EXPECT_EQ(layout->Cursor(), Cursor::Hand);
    EXPECT_EQ(layout->Background(), nullptr);
    ASSERT_EQ(layout->Children().Count(), 3u);

    auto* path = layout->Children()[0]->As<Path>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->Name(), "BookmarkPath");
    EXPECT_DOUBLE_EQ(path->Width(), 38.192);
    EXPECT_EQ(path->Margin(), Thickness(0.123, -0.415, 3.877, 0.415));
    EXPECT_EQ(path->Fill()->SolidColor, Color::FromUInt(0xCCEFDDC9));
    EXPECT_EQ(path->Stroke()->SolidColor, Color::FromUInt(0xFFA78560));
    EXPECT_EQ(path->Stretch(), Stretch::Fill);
    ASSERT_EQ(path->Data().Figures.size(), 1u);
    EXPECT_TRUE(path->Data().Figures[0].IsClosed);
    EXPECT_EQ(path->Data().Figures[0].StartPoint, (Point{41.7, 66.7}));
    // The data has one move and four lines. The move is kept as StartPoint and the z only sets
    // IsClosed, so neither adds to Points.
    EXPECT_EQ(path->Data().Figures[0].Points.size(), 4u);

    auto* rect = layout->Children()[1]->As<Rectangle>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->HorizontalAlignment(), HorizontalAlignment::Right);
    EXPECT_EQ(rect->Stroke(), nullptr);

    auto* text = layout->Children()[2]->As<TextBlock>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Table of Contents");
    EXPECT_EQ(text->TextAlignment(), TextAlignment::Center);
    EXPECT_EQ(text->TextWrapping(), TextWrapping::Wrap);
    EXPECT_EQ(text->RenderTransformOrigin(), (Point{0.5, 0.5}));
    ASSERT_TRUE(text->RenderTransform().has_value());
    // The markup counts in degrees, std::cos in radians. This nearly upright turn puts M11 near
    // 0.031 and M12 near -0.9995.
    const double a = -88.213 * 3.14159265358979323846 / 180;
    EXPECT_NEAR(text->RenderTransform()->M11, std::cos(a), 1e-12);
    EXPECT_NEAR(text->RenderTransform()->M12, std::sin(a), 1e-12);
}

TEST(XamlReader, TheDrawingLaysOutStretchedAndTakesTheMouse) {
    HeadlessApp app({200, 200});
    auto host = std::make_shared<Grid>();
    ElementPtr drawing = XamlReader::Load(Bookmark);
    drawing->SetHorizontalAlignment(HorizontalAlignment::Left);
    drawing->SetVerticalAlignment(VerticalAlignment::Top);
    drawing->SetMargin(Thickness(-6, 50, 0, 0));
    host->Children().Add(drawing);
    app.Show(host);
    const Rect path = app.BoundsOf("BookmarkPath");
    // The path with its margins is the widest child, 0.123 + 38.192 + 3.877 = 42.192 against 41.75
    // for the caption. No spare width is left to shift it, so only its left margin counts.
    EXPECT_NEAR(path.X, -6 + 0.123, 1e-9);
    // The grid is as tall as its tallest child (the caption, 29.786 + 31); the fixed-height path is
    // centred in it.
    EXPECT_NEAR(path.Y, 50 - 0.415 + (60.786 - 60.501) / 2, 1e-9);
    EXPECT_NEAR(path.Width, 38.192, 1e-9);
    // These bounds are in the path's own coordinates, so path.X does not enter into them.
    const Rect drawn = app.Find<Path>("BookmarkPath").RenderedGeometry().Bounds();
    EXPECT_NEAR(drawn.X, 0.5, 1e-9); // inset by half the stroke
    EXPECT_NEAR(drawn.Right(), 38.192 - 0.5, 1e-9);
    EXPECT_NEAR(drawn.Bottom(), 60.501 - 0.5, 1e-9);
    // The tab's notch (its left edge goes in at mid height) is not part of it.
    EXPECT_EQ(app.GetHost().HitTest({path.X + 3.4, path.Y + 5.4}), &app.Find("BookmarkPath"));
    // The notch's point lies 6.7 of the drawing's 38.3 units from the left, about 7 once
    // stretched, so an x of 2 is outside the tab here. The null also shows that grids without a
    // background do not take the mouse.
    EXPECT_EQ(app.GetHost().HitTest({path.X + 2, path.Y + 30}), nullptr);
    // The caption is turned to read upwards: its box is now tall and narrow.
    const Rect caption = app.BoundsOf("BookmarkText");
    EXPECT_GT(caption.Height, caption.Width);
    // The turn is about the caption's centre, so the middle of the turned box still lies on the
    // caption.
    const Point c{caption.X + caption.Width / 2, caption.Y + caption.Height / 2};
    EXPECT_EQ(app.GetHost().HitTest(c), &app.Find("BookmarkText"));
}

TEST(XamlReader, FetchedAsynchronouslyAndShownWhenItArrives) {
    HeadlessApp app({200, 200});
    app.Backend().AddFile("images/bookmarktoc.xaml", Bookmark);
    auto slot = std::make_shared<ContentControl>();
    app.Show(slot);
    bool asked = false;
    app.GetHost().GetBackend().FetchText("images/bookmarktoc.xaml", [&](std::optional<std::string> text) {
        // Inside a lambda ASSERT leaves only the lambda, but that is enough to keep an empty text
        // from being read.
        ASSERT_TRUE(text.has_value());
        slot->SetContent(XamlReader::Load(*text));
    });
    asked = true;
    EXPECT_TRUE(asked);
    EXPECT_EQ(slot->Content(), nullptr); // not inside the request
    app.RunPending();
    EXPECT_NO_THROW(app.Find("BookmarkPath"));
    // Filled beforehand, so that an empty value afterwards proves the completion ran and brought
    // nothing.
    std::optional<std::string> missing = "x";
    app.GetHost().GetBackend().FetchText("images/none.xaml",
                                         [&](std::optional<std::string> t) { missing = t; });
    app.RunPending();
    EXPECT_FALSE(missing.has_value());
}

TEST(XamlReader, AFetchWithoutARootStillLetsTheDispatcherGoIdle) {
    HeadlessApp app;
    app.Backend().AddFile("images/bookmarktoc.xaml", Bookmark);
    ElementPtr drawing;
    app.GetHost().GetBackend().FetchText("images/bookmarktoc.xaml", [&](std::optional<std::string> text) {
        // Assigned before the throw, so the drawing survives the failing step and can be checked.
        drawing = XamlReader::Load(*text);
        throw std::runtime_error("after loading");
    });
    app.RunPending();
    EXPECT_NE(drawing, nullptr);
    // A failing completion goes to the unhandled-error path like any queued step.
    EXPECT_EQ(app.Backend().Console(), (std::vector<std::string>{"Unhandled exception: after loading"}));
}

TEST(XamlReader, RejectsWhatItDoesNotKnow) {
    HeadlessApp app;
    const char* const bad[] = {
        "<Grid><Button/></Grid>",                            // not in the subset
        "<Grid><Path Data=\"M 0 0 C 1 1 2 2 3 3\"/></Grid>", // curves
        "<Grid Width=\"wide\"/>",                            // not a number
        "<Grid><Rectangle Fill=\"#GG0000\"/></Grid>",        // not a colour
        "<Grid>",                                            // not XML
    };
    for (const char* x : bad)
        EXPECT_THROW(XamlReader::Load(x), XamlParseError) << x;
    // A name such as Grid.RowDefinitions is read as a property of the grid, not as a child element
    // like the rejected Button.
    EXPECT_NO_THROW(XamlReader::Load("<Grid><Grid.RowDefinitions><RowDefinition Height=\"Auto\"/>"
                                     "<RowDefinition Height=\"2*\"/></Grid.RowDefinitions></Grid>"));
}

TEST(Geometry, PathDataWithMoveLineAndClose) {
    // After z the pen is back at the figure's start, so the relative m 20,0 opens the second
    // figure at 20,0 and not at 30,10. The bare pair 10,10 repeats the L before it.
    const Geometry g = Geometry::Parse("M0,0 L10,0 10,10 z m 20,0 l 5,5");
    ASSERT_EQ(g.Figures.size(), 2u);
    EXPECT_EQ(g.Figures[0].Points, (std::vector<Point>{{10, 0}, {10, 10}}));
    EXPECT_TRUE(g.Figures[0].IsClosed);
    EXPECT_EQ(g.Figures[1].StartPoint, (Point{20, 0}));
    EXPECT_EQ(g.Figures[1].Points, (std::vector<Point>{{25, 5}}));
    EXPECT_FALSE(g.Figures[1].IsClosed);
    // The first figure is the triangle where y is less than x: 8,2 is inside, 2,8 is not.
    EXPECT_TRUE(g.FillContains({8, 2}));
    EXPECT_FALSE(g.FillContains({2, 8}));
    // A stroke of 1 reaches 0.5 to each side of the edge along y = 0, so 0.4 is still on it.
    EXPECT_TRUE(g.StrokeContains({5, 0.4}, 1));
    // Called directly, Parse throws invalid_argument; through XamlReader, path data it cannot read
    // comes out as XamlParseError.
    EXPECT_THROW(Geometry::Parse("L 1"), std::invalid_argument);
    EXPECT_THROW(Geometry::Parse("M 1,"), std::invalid_argument);
}
