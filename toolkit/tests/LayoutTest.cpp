/*
 * Checks the sizes and positions that layout gives to panels, borders, scroll viewers and plain
 * elements. The tests build a small element tree, hand it to a HeadlessApp of a known size, and
 * compare the result with exact numbers. Show brings the first layout; after a later change to the
 * tree, RunPending has to run before the new bounds are read. BoundsOf finds an element by its
 * name and reports its place in the window, with scrolling and render transforms counted in, while
 * ActualWidth, ActualHeight and LayoutRect tell what layout itself decided. Column sizing and
 * margins run from tables of cases, and the other tests each play through one scenario.
 */
#include "toolkit/core/Border.h"
#include "toolkit/core/Canvas.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/ScrollViewer.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

using namespace toolkit;
using headless::HeadlessApp;

namespace {

// Passing Auto for a width or height leaves that side to the layout, so the box fills its slot
// there or takes what the panel gives. The name is needed only when a test looks the box up
// through BoundsOf or Find.
std::shared_ptr<Rectangle> Box(double w, double h, std::string name = {}) {
    auto r = std::make_shared<Rectangle>();
    r->SetWidth(w);
    r->SetHeight(h);
    r->SetName(std::move(name));
    // The ScrollViewer test hit-tests boxes with this fill and expects to find them, so a
    // transparent fill must still catch the mouse.
    r->SetFill(SolidBrush(Colors::Transparent));
    return r;
}

GridLength Px(double v) {
    return GridLength::Pixels(v);
}
GridLength Star(double v = 1) {
    return GridLength::Stars(v);
}
GridLength AutoLen() {
    return GridLength::AutoSize();
}

} // namespace

// One row of the column table. Child i goes into column i, so ChildWidths has as many entries as
// Columns, except in the case without definitions, where a single child sits in the implied
// column.
struct GridCase {
    const char* Name;
    std::vector<GridLength> Columns;
    std::vector<double> ChildWidths; // one child per column, Auto-sized columns take these
    // The length counts too: it is the number of columns the grid must report, which is 1 when
    // Columns is empty.
    std::vector<double> Expected;
};

// Test names and failures show the case by its name, not as the struct's bytes.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.Name;
}

class GridColumns : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridColumns, SizesColumnsFromPixelsAutoAndStars) {
    const GridCase& c = GetParam();
    HeadlessApp app({600, 100});
    auto grid = std::make_shared<Grid>();
    grid->SetColumnDefinitions(c.Columns);
    // The window is 600 wide and the grid fills it, so 600 is the width that the star columns
    // share after pixel and Auto columns have taken theirs.
    for (std::size_t i = 0; i < c.ChildWidths.size(); ++i) {
        auto child = Box(c.ChildWidths[i], 10);
        child->SetHorizontalAlignment(HorizontalAlignment::Left);
        Grid::SetColumn(*child, static_cast<int>(i));
        grid->Children().Add(child);
    }
    app.Show(grid);
    // This has to be an ASSERT, because the loop below indexes the actual widths by the expected
    // count and would read past the end if the grid reported fewer columns.
    ASSERT_EQ(grid->ActualColumnWidths().size(), c.Expected.size());
    for (std::size_t i = 0; i < c.Expected.size(); ++i)
        EXPECT_DOUBLE_EQ(grid->ActualColumnWidths()[i], c.Expected[i]) << c.Name << " column " << i;
}

// Stars divide what is left by weight: with 100 px fixed, 500 remain for 1* and 3*, so one star is
// 500 / 4 = 125 and three are 375. When Auto (40) and pixels (600) already exceed the 600
// available, the star column gets 0 and not a negative width, and the fixed columns are not shrunk
// to fit.
INSTANTIATE_TEST_SUITE_P(
    Table, GridColumns,
    ::testing::Values(
        GridCase{"pixels", {Px(100), Px(50)}, {10, 10}, {100, 50}},
        GridCase{"auto takes its content", {AutoLen(), Star()}, {80, 10}, {80, 520}},
        GridCase{"stars share the rest by weight", {Px(100), Star(), Star(3)}, {1, 1, 1}, {100, 125, 375}},
        GridCase{"50* against 1*", {Star(50), Star(1)}, {1, 1}, {600 * 50.0 / 51, 600 / 51.0}},
        GridCase{"auto and pixel leave nothing", {AutoLen(), Px(600), Star()}, {40, 1, 1}, {40, 600, 0}},
        GridCase{"no definitions = one star", {}, {30}, {600}}),
    [](const auto& info) {
        // Googletest accepts only letters, digits and underscores in a parameterised test's name,
        // so "50* against 1*" becomes "50__against_1_". Names must still differ after this
        // replacement, which matters when a case is added.
        std::string n = info.param.Name;
        // The cast to unsigned char keeps the argument in the range isalnum is defined for, as a
        // plain char may be negative.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Grid, RowSpanAndOverlappingChildrenAndRunTimeColumns) {
    HeadlessApp app({400, 300});
    auto grid = std::make_shared<Grid>();
    // Of the 300 px height the fixed rows take 40 and 30, so the star row is 230 high and starts
    // at 40.
    grid->SetRowDefinitions({Px(40), Star(), Px(30)});
    auto frame = Box(Auto, Auto, "frame");
    // Spanning all three rows gives the frame the full 300, behind two children that share row 1
    // and overlap there completely.
    Grid::SetRowSpan(*frame, 3);
    auto a = Box(Auto, Auto, "a");
    auto b = Box(Auto, Auto, "b");
    Grid::SetRow(*a, 1);
    Grid::SetRow(*b, 1);
    grid->Children().Add(frame);
    grid->Children().Add(a);
    grid->Children().Add(b);
    app.Show(grid);
    EXPECT_EQ(app.BoundsOf("frame"), (Rect{0, 0, 400, 300}));
    EXPECT_EQ(app.BoundsOf("a"), (Rect{0, 40, 400, 230}));
    EXPECT_EQ(app.BoundsOf("b"), app.BoundsOf("a"));

    // Columns added at run time, one switching from star to a fixed width.
    grid->SetColumnDefinitions({Star(), Star()});
    // The two stars are 200 wide each, so b moves to X 200 while a stays in column 0 at half its
    // former width.
    Grid::SetColumn(*b, 1);
    app.RunPending();
    EXPECT_EQ(app.BoundsOf("b"), (Rect{200, 40, 200, 230}));
    // Replaces one definition in place. Column 0 is now 50 and the remaining star takes 400 - 50 =
    // 350.
    grid->SetColumnDefinition(0, Px(50));
    app.RunPending();
    EXPECT_EQ(app.BoundsOf("a"), (Rect{0, 40, 50, 230}));
    EXPECT_EQ(app.BoundsOf("b"), (Rect{50, 40, 350, 230}));
}

TEST(Grid, AutoRowTakesTheTallestChildAndTheGridWantsItsContent) {
    HeadlessApp app({400, 300});
    // The StackPanel lets the grid have the height it asks for. That is why the grid ends up 80
    // high, the taller of 80 and 30, and not as high as the 300 px window.
    auto outer = std::make_shared<StackPanel>();
    auto grid = std::make_shared<Grid>();
    grid->SetName("grid");
    grid->SetColumnDefinitions({AutoLen(), AutoLen()});
    grid->SetRowDefinitions({AutoLen()});
    auto art = Box(120, 80);
    auto text = Box(200, 30);
    Grid::SetColumn(*text, 1);
    grid->Children().Add(art);
    grid->Children().Add(text);
    outer->Children().Add(grid);
    app.Show(outer);
    EXPECT_EQ(grid->ActualRowHeights(), (std::vector<double>{80}));
    EXPECT_EQ(grid->ActualColumnWidths(), (std::vector<double>{120, 200}));
    EXPECT_DOUBLE_EQ(grid->ActualHeight(), 80);
}

// One row of the margin table: a single child in a one-cell grid that fills the window, so the
// slot is the window itself.
struct MarginCase {
    const char* Name;
    Thickness Margin;
    HorizontalAlignment H;
    VerticalAlignment V;
    Rect Expected; // in a 200 x 100 slot, the child 50 x 20 unless stretched
};

// Stands in the same namespace as MarginCase, where googletest finds it by argument-dependent
// lookup.
void PrintTo(const MarginCase& c, std::ostream* os) {
    *os << c.Name;
}

class Margins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(Margins, PlaceTheChildInItsSlot) {
    const MarginCase& c = GetParam();
    HeadlessApp app({200, 100});
    auto root = std::make_shared<Grid>();
    auto child = std::make_shared<Rectangle>();
    child->SetName("child");
    // A side that should stretch must be left without a size, since an explicit width or height is
    // kept and would hide the stretching.
    if (c.H != HorizontalAlignment::Stretch) child->SetWidth(50);
    if (c.V != VerticalAlignment::Stretch) child->SetHeight(20);
    child->SetMargin(c.Margin);
    child->SetHorizontalAlignment(c.H);
    child->SetVerticalAlignment(c.V);
    root->Children().Add(child);
    app.Show(root);
    EXPECT_EQ(app.BoundsOf("child"), c.Expected) << c.Name;
}

// Margins shrink the slot before alignment is applied. Right bottom gives X = 200 - 10 - 50 = 140
// and Y = 100 - 5 - 20 = 75. Centring happens in what the margin leaves: 20 + (180 - 50) / 2 = 85.
// Negative margins widen the slot, so -5 on every side stretches the child to 210 x 110, beyond
// the window.
INSTANTIATE_TEST_SUITE_P(
    Table, Margins,
    ::testing::Values(
        MarginCase{
            "left top", {10, 5, 0, 0}, HorizontalAlignment::Left, VerticalAlignment::Top, {10, 5, 50, 20}},
        MarginCase{"negative header margin",
                   {-10, -10, 0, 0},
                   HorizontalAlignment::Left,
                   VerticalAlignment::Top,
                   {-10, -10, 50, 20}},
        MarginCase{"bookmark -6,50",
                   {-6, 50, 0, 0},
                   HorizontalAlignment::Left,
                   VerticalAlignment::Top,
                   {-6, 50, 50, 20}},
        MarginCase{"right bottom",
                   {0, 0, 10, 5},
                   HorizontalAlignment::Right,
                   VerticalAlignment::Bottom,
                   {140, 75, 50, 20}},
        MarginCase{
            "centre", {0, 0, 0, 0}, HorizontalAlignment::Center, VerticalAlignment::Center, {75, 40, 50, 20}},
        MarginCase{"centre with margin",
                   {20, 0, 0, 0},
                   HorizontalAlignment::Center,
                   VerticalAlignment::Top,
                   {85, 0, 50, 20}},
        MarginCase{"stretch",
                   {10, 10, 10, 10},
                   HorizontalAlignment::Stretch,
                   VerticalAlignment::Stretch,
                   {10, 10, 180, 80}},
        MarginCase{"stretch, negative",
                   {-5, -5, -5, -5},
                   HorizontalAlignment::Stretch,
                   VerticalAlignment::Stretch,
                   {-5, -5, 210, 110}}),
    [](const auto& info) {
        // The same naming rule as for the column table: "bookmark -6,50" turns into
        // "bookmark__6_50".
        std::string n = info.param.Name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(StackPanel, StacksInOrderInsertsAtTheFrontAndReportsItsHeight) {
    HeadlessApp app({300, 600});
    auto stack = std::make_shared<StackPanel>();
    // With Top the stack keeps the height of its content; stretched, it would fill the 600 px
    // window and ActualHeight would say nothing about the children.
    stack->SetVerticalAlignment(VerticalAlignment::Top);
    stack->Children().Add(Box(Auto, 30, "a"));
    stack->Children().Add(Box(Auto, 20, "b"));
    app.Show(stack);
    EXPECT_EQ(app.BoundsOf("a"), (Rect{0, 0, 300, 30}));
    EXPECT_EQ(app.BoundsOf("b"), (Rect{0, 30, 300, 20}));

    auto front = Box(Auto, 10, "front");
    // Inserting at 0 pushes the others down by 10: a goes to 10, b to 10 + 30 = 40, and the total
    // becomes 60.
    stack->Children().Insert(0, front);
    app.RunPending();
    EXPECT_EQ(stack->Children().IndexOf(*front), 0);
    EXPECT_EQ(app.BoundsOf("front"), (Rect{0, 0, 300, 10}));
    EXPECT_EQ(app.BoundsOf("a").Y, 10);
    EXPECT_EQ(app.BoundsOf("b").Y, 40);
    EXPECT_DOUBLE_EQ(stack->ActualHeight(), 60);

    // A spacer whose height grows moves what follows.
    front->SetHeight(25);
    app.RunPending();
    EXPECT_EQ(app.BoundsOf("b").Y, 55);

    // The local pointer keeps front alive after its removal, so its parent can still be asked for
    // and must be null.
    stack->Children().RemoveAt(0);
    app.RunPending();
    EXPECT_EQ(app.BoundsOf("a").Y, 0);
    EXPECT_EQ(front->Parent(), nullptr);
}

TEST(StackPanel, HorizontalWithExplicitWidth) {
    HeadlessApp app({300, 100});
    auto stack = std::make_shared<StackPanel>();
    stack->SetOrientation(Orientation::Horizontal);
    // Left keeps the stack at its content width, 40 + 60 = 100, instead of the window's 300. The
    // children have no height of their own and fill the 100 px across the stacking direction.
    stack->SetHorizontalAlignment(HorizontalAlignment::Left);
    stack->Children().Add(Box(40, Auto, "a"));
    stack->Children().Add(Box(60, Auto, "b"));
    app.Show(stack);
    EXPECT_EQ(app.BoundsOf("b"), (Rect{40, 0, 60, 100}));
    EXPECT_DOUBLE_EQ(stack->ActualWidth(), 100);
}

TEST(Element, SingleParentRuleAndEmptyingBeforeFilling) {
    HeadlessApp app;
    auto slot0 = std::make_shared<ContentControl>();
    auto slot1 = std::make_shared<ContentControl>();
    auto page = Box(10, 10);
    slot0->SetContent(page);
    // An element that already has a parent is refused by a content slot and by a panel alike, and
    // the refused call leaves page in slot0.
    EXPECT_THROW(slot1->SetContent(page), std::invalid_argument);
    auto panel = std::make_shared<Grid>();
    EXPECT_THROW(panel->Children().Add(page), std::invalid_argument);
    // Emptying the old slot first is what releases page, so moving an element always takes these
    // two steps in this order.
    slot0->SetContent(nullptr);
    EXPECT_NO_THROW(slot1->SetContent(page));
    EXPECT_EQ(page->Parent(), slot1.get());
}

TEST(Element, CollapsedTakesNoSpaceAndRenderTransformsDoNotChangeLayout) {
    HeadlessApp app({300, 300});
    auto stack = std::make_shared<StackPanel>();
    auto a = Box(Auto, 30, "a");
    auto b = Box(Auto, 20, "b");
    stack->Children().Add(a);
    stack->Children().Add(b);
    app.Show(stack);
    // A collapsed element gives up its 30 px, so b rises to the top.
    a->SetVisibility(Visibility::Collapsed);
    app.RunPending();
    EXPECT_EQ(app.BoundsOf("b").Y, 0);
    EXPECT_FALSE(app.IsShown("a"));

    a->SetVisibility(Visibility::Visible);
    // The scaling only affects what is shown: a covers 600 x 60 in the window, but its layout
    // rectangle stays 300 x 30 and b still starts at 30.
    a->SetRenderTransform(Matrix::Scaling(2, 2));
    app.RunPending();
    EXPECT_EQ(a->LayoutRect(), (Rect{0, 0, 300, 30}));
    EXPECT_EQ(app.BoundsOf("b").Y, 30);
    EXPECT_EQ(app.BoundsOf("a"), (Rect{0, 0, 600, 60}));
}

TEST(Canvas, PlacesChildrenAtLeftTopAndWantsNoSpace) {
    HeadlessApp app({400, 400});
    auto root = std::make_shared<StackPanel>();
    auto canvas = std::make_shared<Canvas>();
    canvas->SetName("canvas");
    auto dot = Box(8, 8, "dot");
    Canvas::SetLeft(*dot, 30);
    Canvas::SetTop(*dot, 12);
    canvas->Children().Add(dot);
    root->Children().Add(canvas);
    app.Show(root);
    // The canvas asks for no height in the stack even though it has a child, and the child is
    // still placed at its own offsets, including a negative one outside the canvas.
    EXPECT_EQ(app.BoundsOf("canvas").Height, 0);
    EXPECT_EQ(app.BoundsOf("dot"), (Rect{30, 12, 8, 8}));
    Canvas::SetTop(*dot, -4);
    app.RunPending();
    EXPECT_EQ(app.BoundsOf("dot"), (Rect{30, -4, 8, 8}));
}

TEST(Border, InsetsItsChildByThicknessAndPadding) {
    HeadlessApp app({200, 100});
    auto border = std::make_shared<Border>();
    border->SetBorderThickness(2);
    border->SetPadding(Thickness(3, 4, 3, 4));
    border->SetBorderBrush(SolidBrush(Color::FromUInt(0xFF8C7052)));
    border->SetChild(Box(Auto, Auto, "inner"));
    app.Show(border);
    // Thickness and padding add up on each side: 2 + 3 = 5 from the left and 2 + 4 = 6 from the
    // top, leaving 200 - 10 = 190 by 100 - 12 = 88.
    EXPECT_EQ(app.BoundsOf("inner"), (Rect{5, 6, 190, 88}));
}

TEST(ScrollViewer, ClipsScrollsAndClampsItsOffset) {
    HeadlessApp app({200, 150});
    auto root = std::make_shared<Grid>();
    auto viewer = std::make_shared<ScrollViewer>();
    // The margin puts the viewport at window Y 50 to 150, so it is 100 high. Ten lines of 30 make
    // an extent of 300 and a largest offset of 200.
    viewer->SetMargin(Thickness(0, 50, 0, 0));
    viewer->SetVerticalScrollBarVisibility(ScrollBarVisibility::Hidden);
    auto content = std::make_shared<StackPanel>();
    for (int i = 0; i < 10; ++i)
        content->Children().Add(Box(Auto, 30, "line" + std::to_string(i)));
    viewer->SetContent(content);
    root->Children().Add(viewer);
    app.Show(root);
    EXPECT_DOUBLE_EQ(viewer->ExtentHeight(), 300);
    EXPECT_DOUBLE_EQ(viewer->ViewportHeight(), 100);
    EXPECT_DOUBLE_EQ(viewer->ViewportWidth(), 200); // a hidden bar takes no width

    viewer->ScrollToVerticalOffset(-999999);
    app.RunPending();
    EXPECT_DOUBLE_EQ(viewer->VerticalOffset(), 0);
    viewer->ScrollToVerticalOffset(999999);
    app.RunPending();
    EXPECT_DOUBLE_EQ(viewer->VerticalOffset(), 200);
    EXPECT_EQ(app.BoundsOf("line9").Y, 120);
    // Window Y 55 is content Y 55 - 50 + 200 = 205, inside line6, which runs from 180 to 210.
    EXPECT_EQ(app.GetHost().HitTest({10, 55}), &app.Find("line6"));

    // Lines scrolled above the viewport are clipped: the mouse does not reach them.
    viewer->ScrollToVerticalOffset(45);
    app.RunPending();
    // At offset 45 the same point is content Y 50, in line1. Window Y 30 would be content Y 25, in
    // line0, but it lies above the viewport and so hits nothing.
    EXPECT_EQ(app.GetHost().HitTest({10, 55}), &app.Find("line1"));
    EXPECT_EQ(app.GetHost().HitTest({10, 30}), nullptr);
    const auto* node = app.Backend().FindNode(viewer->Id());
    // The node and its clip are dereferenced next, so a missing one must stop the test here.
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->Clip.has_value());
    // The clip is in the viewer's own coordinates, hence the origin 0,0 although the viewer sits
    // at Y 50.
    EXPECT_EQ(node->Clip->Bounds(), (Rect{0, 0, 200, 100}));
}

TEST(ScrollViewer, VisibleAndAutoBarsTakeWidth) {
    HeadlessApp app({200, 100});
    auto viewer = std::make_shared<ScrollViewer>();
    viewer->SetVerticalScrollBarVisibility(ScrollBarVisibility::Auto);
    auto content = Box(Auto, 50, "content");
    viewer->SetContent(content);
    app.Show(viewer);
    EXPECT_FALSE(viewer->ComputedVerticalScrollBarVisible());
    EXPECT_DOUBLE_EQ(app.BoundsOf("content").Width, 200);
    // 500 no longer fits into 100, so the Auto bar appears and takes 18 px from the content's
    // width.
    content->SetHeight(500);
    app.RunPending();
    EXPECT_TRUE(viewer->ComputedVerticalScrollBarVisible());
    EXPECT_DOUBLE_EQ(app.BoundsOf("content").Width, 182);
    // A swap for another element at the same child index.
    auto parent = std::make_shared<Grid>();
    app.Show(parent);
    parent->Children().Add(viewer);
    auto replacement = std::make_shared<ScrollViewer>();
    // The index has to be read before the removal, while viewer is still in the collection.
    const int index = parent->Children().IndexOf(*viewer);
    parent->Children().RemoveAt(static_cast<std::size_t>(index));
    parent->Children().Insert(static_cast<std::size_t>(index), replacement);
    EXPECT_EQ(parent->Children().IndexOf(*replacement), 0);
}

TEST(Layout, SizeChangedAndLoadedAfterLayout) {
    HeadlessApp app({300, 200});
    auto root = std::make_shared<Grid>();
    auto child = std::make_shared<StackPanel>();
    child->SetVerticalAlignment(VerticalAlignment::Top);
    std::vector<Size> sizes;
    int loaded = 0;
    // Both handlers are attached before Show, so they see the first layout as well.
    child->SizeChanged += [&](const SizeChangedEventArgs& e) { sizes.push_back(e.NewSize); };
    child->Loaded += [&] { ++loaded; };
    root->Children().Add(child);
    app.Show(root);
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(sizes.size(), 1u);
    // The stack stretches across the 300 px but is empty and aligned to the top, so its first
    // reported height is 0.
    EXPECT_EQ(sizes[0], (Size{300, 0}));
    child->Children().Add(Box(Auto, 40));
    app.RunPending();
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[1], (Size{300, 40}));
    // Loaded again on every entry into the tree.
    root->Children().Clear();
    root->Children().Add(child);
    app.RunPending();
    EXPECT_EQ(loaded, 2);
}

TEST(Layout, RootFallsBackToItsDesiredSizeWhenTheHostHasNoSize) {
    // With a host of 0 x 0 there is no slot to fill, and the root takes the size it wants.
    HeadlessApp app({0, 0});
    auto root = Box(1024, 768);
    app.Show(root);
    EXPECT_DOUBLE_EQ(root->ActualWidth(), 1024);
    app.Resize({800, 600});
    EXPECT_DOUBLE_EQ(root->ActualWidth(), 1024); // a fixed size stays, from the left edge
    EXPECT_EQ(root->LayoutRect().X, 0);
}

TEST(ScrollViewer, WheelAndThumbDragScroll) {
    HeadlessApp app({200, 100});
    auto viewer = std::make_shared<ScrollViewer>();
    auto content = Box(Auto, 400, "content");
    viewer->SetContent(content);
    app.Show(viewer);
    ASSERT_TRUE(viewer->ComputedVerticalScrollBarVisible());
    app.Wheel({50, 50}, -120); // towards the user: down
    EXPECT_DOUBLE_EQ(viewer->VerticalOffset(), 120);
    // Scrolling up by 500 from 120 would go below zero, and the offset stops at 0.
    app.Wheel({50, 50}, 500);
    EXPECT_DOUBLE_EQ(viewer->VerticalOffset(), 0);
    // The thumb is a quarter of the 100 px track; dragging it by 25 px scrolls by 25 * 300 / 75 = 100.
    app.MouseDown({191, 10});
    app.MouseMove({150, 35}); // outside the bar, still dragging
    app.MouseUp({150, 35});
    EXPECT_DOUBLE_EQ(viewer->VerticalOffset(), 100);
    EXPECT_EQ(app.BoundsOf("content").Y, -100);
    // A press on the track below the thumb pages down.
    app.Click({191, 95});
    EXPECT_DOUBLE_EQ(viewer->VerticalOffset(), 200);
}
