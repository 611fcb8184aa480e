// The application object and its theme on a headless host.
#include "App.h"
#include "Current/Settings.h"
#include "Theme.h"

#include "toolkit/core/Button.h"
#include "toolkit/core/Dispatcher.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Path.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/ScrollViewer.h"
#include "toolkit/core/Style.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/core/TextBox.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

using namespace toolkit;
using Morvanel::UI::Settings;
using Vellamore::App;
using Vellamore::Theme;

namespace {

// Throws on a null brush, so a missing paint fails the running test with a message instead of
// dereferencing null.
const Brush& Paint(const BrushPtr& brush) {
    if (!brush) throw std::logic_error("no brush");
    return *brush;
}

// Reads the first stop, which the theme's face gradients place at offset 0. The brush must have
// stops: front() on an empty list is undefined, so solid brushes go through SolidColor instead.
Color Top(const BrushPtr& brush) {
    return Paint(brush).Stops.front().StopColor;
}

Color Bottom(const BrushPtr& brush) {
    return Paint(brush).Stops.back().StopColor;
}

struct AppFixture : ::testing::Test {
    // Declared before mainPage, so it is destroyed after it; an App local to a test body is gone
    // before either of them. Each test gets a fresh host and page.
    headless::HeadlessApp host{{900, 650}};
    std::shared_ptr<Grid> mainPage = std::make_shared<Grid>();

    // A 100 x 30 button at the top left of the main page, `left` px in, in the given style if any.
    std::shared_ptr<Button> PlacedButton(double left, StylePtr style) {
        auto button = std::make_shared<Button>();
        button->SetWidth(100);
        button->SetHeight(30);
        button->SetMargin(Thickness{left, 0, 0, 0});
        button->SetHorizontalAlignment(HorizontalAlignment::Left);
        button->SetVerticalAlignment(VerticalAlignment::Top);
        button->SetCaption("OK");
        // A null style leaves the button as constructed, which is enough for one that only serves
        // to take the focus.
        if (style) button->SetStyle(style);
        mainPage->Children().Add(button);
        return button;
    }
};

} // namespace

TEST_F(AppFixture, ThemeKeysExistBeforeTheMainPageIsCreated) {
    bool keysFoundByMainPage = false;
    App app(host.GetHost(), [&] {
        // Turned true only inside the factory and then narrowed key by key, so the final check
        // fails both when a key is missing and when the factory isn't run.
        keysFoundByMainPage = true;
        for (std::string_view key : Theme::Keys)
            keysFoundByMainPage = keysFoundByMainPage && host.GetHost().Resources().Contains(key);
        return mainPage;
    });
    const ResourceDictionary& resources = app.Resources();
    for (std::string_view key : Theme::Keys) {
        SCOPED_TRACE(std::string(key));
        // The bubble brush is the one key stored as a BrushPtr; the other eleven are looked up as
        // StylePtr.
        if (key == "SpeechBubbleBrush")
            EXPECT_NE(resources.Find<BrushPtr>(key), nullptr);
        else
            EXPECT_NE(resources.Find<StylePtr>(key), nullptr);
    }
    // Comes after the lookups on purpose: the keys must already be there once App is constructed,
    // before start-up asks for the main page.
    app.OnStartup();
    EXPECT_TRUE(keysFoundByMainPage);
}

TEST_F(AppFixture, StartUpClearsTheDesktopSettingsAndShowsTheMainPage) {
    // Both settings start true, so finding them false afterwards shows that start-up cleared them.
    Settings::IsDesktopVersion = true;
    Settings::CloseWindowOnQuit = true;
    App app(host.GetHost(), [&] { return mainPage; });
    app.OnStartup();
    host.RunPending();
    EXPECT_FALSE(Settings::IsDesktopVersion);
    EXPECT_FALSE(Settings::CloseWindowOnQuit);
    EXPECT_EQ(host.GetHost().Root(), mainPage.get());
    EXPECT_EQ(app.RootVisual(), mainPage);
    EXPECT_TRUE(mainPage->IsInTree());
}

TEST_F(AppFixture, AnErrorAfterStartUpIsSwallowedUnlessADebuggerIsAttached) {
    App app(host.GetHost(), [&] { return mainPage; });
    app.OnStartup();
    host.RunPending();
    for (const bool debugger : {false, true}) {
        SCOPED_TRACE(debugger);
        host.Backend().SetDebuggerAttached(debugger);
        // Each pass must judge only its own output, so what the console holds from before is
        // dropped.
        host.Backend().ClearConsole();
        bool after = false;
        // Two separate callbacks are queued: the first throws, and the second can set its flag
        // only if the dispatcher goes on after the error.
        Dispatcher::BeginInvoke([] { throw std::runtime_error("handler fault"); });
        Dispatcher::BeginInvoke([&] { after = true; });
        host.RunPending();
        EXPECT_TRUE(after); // the page keeps running
        EXPECT_TRUE(host.Backend().Alerts().empty());
        // The console must be empty exactly when no debugger is attached, so one line covers both
        // passes: silence without a debugger, output with one.
        EXPECT_EQ(host.Backend().Console().empty(), !debugger);
    }
}

TEST_F(AppFixture, TextAndTextBoxStylesGiveTheirLooks) {
    App app(host.GetHost(), [&] { return mainPage; });
    struct Case {
        const char* Key;
        double Size;
        std::uint32_t Colour;
    };
    // MainText is left out because it sets no foreground, so there is no colour of its own to
    // compare.
    for (const Case& c : {Case{"LoadingText", 17, 0xFFF0F0F0}, Case{"CreditsText", 12, 0xFF333333}}) {
        SCOPED_TRACE(c.Key);
        TextBlock text;
        // Starts out italic, so the upright check below proves that the style resets it.
        text.SetFontItalic(true);
        text.SetStyle(app.Resources().Get<StylePtr>(c.Key));
        EXPECT_EQ(text.Font().Family, "Georgia");
        EXPECT_EQ(text.Font().Size, c.Size);
        EXPECT_FALSE(text.Font().Italic);
        EXPECT_EQ(Paint(text.Foreground()).SolidColor, Color::FromUInt(c.Colour));
    }
    TextBox box;
    box.SetBorderThickness(Thickness{2, 2, 2, 2});
    box.SetStyle(app.Resources().Get<StylePtr>("TextBoxStyle1"));
    EXPECT_EQ(box.BorderThickness(), (Thickness{0, 0, 0, 0}));
}

TEST_F(AppFixture, ScrollViewerStyleHasTheBookColouredBarAlwaysShown) {
    App app(host.GetHost(), [&] { return mainPage; });
    ScrollViewer viewer;
    // Starts at Auto so that Visible can only come from the style.
    viewer.SetVerticalScrollBarVisibility(ScrollBarVisibility::Auto);
    viewer.SetStyle(app.Resources().Get<StylePtr>("ScrollViewerStyle1"));
    EXPECT_EQ(viewer.VerticalScrollBarVisibility(), ScrollBarVisibility::Visible);
    EXPECT_EQ(viewer.ScrollBarSize(), 18);
    EXPECT_EQ(Paint(viewer.BorderBrush()).SolidColor, Color::FromUInt(0xFFA4A4A4));
    EXPECT_EQ(viewer.BorderThickness(), (Thickness{1, 1, 1, 1}));
    EXPECT_EQ(viewer.Font().Size, 11);
}

// The viewer style paints its vertical bar with ScrollBarStyle1 and its horizontal bar with
// ScrollBarStyle2, fills the corner cell, and leaves the viewer's own alignment to its view.
TEST_F(AppFixture, ScrollViewerStyleUsesBothBarStylesAndTheCornerCell) {
    App app(host.GetHost(), [&] { return mainPage; });
    ScrollViewer viewer;
    viewer.SetStyle(app.Resources().Get<StylePtr>("ScrollViewerStyle1"));
    // The style doesn't set alignment, so both directions must still be Stretch after it is
    // applied.
    EXPECT_EQ(viewer.HorizontalAlignment(), HorizontalAlignment::Stretch);
    EXPECT_EQ(viewer.VerticalAlignment(), VerticalAlignment::Stretch);
    // The indices below rely on this order: vertical track, vertical thumb, horizontal track,
    // horizontal thumb, corner cell. The assert stops the test before a missing child is read.
    ASSERT_EQ(viewer.VisualChildCount(), 5u);
    const auto fill = [&](std::size_t i) {
        // Casting to a reference throws std::bad_cast if a child isn't a Rectangle, so a changed
        // child type fails the test at once.
        return dynamic_cast<const Rectangle&>(*viewer.VisualChild(i)).Fill();
    };
    // Vertical: the book-coloured thumb on no track.
    EXPECT_EQ(Paint(fill(0)).SolidColor.A, 0);
    EXPECT_EQ(Paint(fill(1)).Stops.front().StopColor, Color::FromUInt(0xFFD6BDA5));
    // Horizontal: the grey-blue track and the white bevel thumb, both running top to bottom.
    for (const std::size_t i : {2u, 3u}) {
        ASSERT_EQ(fill(i)->Kind, Brush::Kinds::LinearGradient);
        // Equal X at both ends means the gradient runs straight down; the neutral vertical look
        // below is checked by equal Y instead.
        EXPECT_EQ(fill(i)->StartPoint.X, fill(i)->EndPoint.X);
    }
    EXPECT_EQ(Paint(fill(2)).Stops.front().StopColor, Color::FromUInt(0xFFF9FAFA));
    EXPECT_EQ(Paint(fill(4)).SolidColor, Color::FromUInt(0xFFE9E9E9));

    // ScrollBarStyle2's vertical look is the neutral bar, its gradients turned to run left to right.
    ScrollViewer neutral;
    // Calls the state's setter directly, without SetStyle, so only the vertical bar's brushes are
    // applied. at() throws if the look is missing.
    app.Resources().Get<StylePtr>("ScrollBarStyle2")->States.at("Vertical")(neutral);
    const BrushPtr track = dynamic_cast<const Rectangle&>(*neutral.VisualChild(0)).Fill();
    ASSERT_EQ(track->Kind, Brush::Kinds::LinearGradient);
    EXPECT_EQ(track->StartPoint.Y, track->EndPoint.Y);
    EXPECT_EQ(track->Stops.front().StopColor, Color::FromUInt(0xFFF9FAFA));
}

TEST_F(AppFixture, DialogButtonShowsParchmentAtRestTheWarmLayerUnderTheMouseAndAVeilWhenDisabled) {
    App app(host.GetHost(), [&] { return mainPage; });
    auto button = PlacedButton(0, app.Resources().Get<StylePtr>("DialogButtonStyle"));
    app.OnStartup();
    host.RunPending();

    // The first stop of the resting face is opaque, so flattening it over the dark layer leaves
    // its colour unchanged.
    EXPECT_EQ(Top(button->Background()), Color::FromUInt(0xFFF1D9C1));
    host.MouseMove({10, 10});
    EXPECT_EQ(button->CurrentState(), "MouseOver");
    // The last hover stop is white at alpha 127 over the warm layer. For red, 255 * 127/255 + 197
    // * 128/255 is about 225.9, which rounds to 226.
    EXPECT_EQ(Bottom(button->Background()),
              Theme::Over(Color::FromUInt(0x7FFFFFFF), Color::FromUInt(0xFFC59662)));
    // Well outside the 100 x 30 button, so the resting face must return.
    host.MouseMove({300, 300});
    EXPECT_EQ(Top(button->Background()), Color::FromUInt(0xFFF1D9C1));
    button->SetIsEnabled(false);
    const Color veiled = Top(button->Background());
    // The veil is white at 55% opacity: 0.55 * 255 = 140.25, rounded to alpha 140. Green goes from
    // 217 to 140 + 217 * 115/255, about 238, so the check below sees it become lighter.
    EXPECT_EQ(veiled, Theme::Over(Color::FromArgb(140, 255, 255, 255), Color::FromUInt(0xFFF1D9C1)));
    EXPECT_GT(veiled.G, 0xD9);
}

// The dialog button's face, border and ring in every state a reader can bring about. The ring (the
// pixel inside the border) shows the focus stroke while focused, else white, or blue while pressed.
TEST_F(AppFixture, DialogButtonRingsFollowTheMouseAndTheFocus) {
    App app(host.GetHost(), [&] { return mainPage; });
    auto button = PlacedButton(0, app.Resources().Get<StylePtr>("DialogButtonStyle"));
    auto other = PlacedButton(200, nullptr);
    app.OnStartup();
    host.RunPending();
    // Kept as a pointer, because every step below must find this same brush object on the button,
    // not merely an equal one.
    const BrushPtr border = button->BorderBrush();
    ASSERT_EQ(Paint(border).Kind, Brush::Kinds::LinearGradient);

    const Color white = Color::FromUInt(0xFFFFFFFF), blue = Color::FromUInt(0xFF6DBDD1);
    // Expected colours of the last stop of each face, flattened as the theme does it. At rest, red
    // is 241 * 198/255 + 31 * 57/255, about 194.
    const Color restFace = Theme::Over(Color::FromUInt(0xC6F1D9C1), Color::FromUInt(0xFF1F3B53));
    const Color hoverFace = Theme::Over(Color::FromUInt(0x7FFFFFFF), Color::FromUInt(0xFFC59662));
    const Color pressedFace = Theme::Over(Color::FromUInt(0x3FFFFFFF), Color::FromUInt(0xFFC19566));
    struct Case {
        const char* step;
        std::function<void()> act;
        const char* state;
        Color faceBottom, ring;
    };
    // The steps form one sequence: each starts with the mouse position, button state and focus
    // that the one before left behind, so they can't be reordered or run alone.
    const std::vector<Case> cases{
        {"at rest", [] {}, "Normal", restFace, white},
        {"under the mouse",
         [&] {
             host.MouseMove({10, 10});
         },
         "MouseOver", hoverFace, white},
        {"pressed without the focus",
         [&] {
             // With the tab stop off, pressing doesn't move the focus here, so the ring shows the
             // unfocused pressed colour, blue.
             button->SetIsTabStop(false);
             host.MouseDown({10, 10});
         },
         "Pressed", pressedFace, blue},
        {"released",
         [&] {
             // The pointer is still over the button, so releasing returns to MouseOver rather than
             // Normal.
             host.MouseUp({10, 10});
         },
         "MouseOver", hoverFace, white},
        {"focused under the mouse",
         [&] {
             // Turned back on before Focus, since the earlier step had taken the button out of
             // focus handling.
             button->SetIsTabStop(true);
             button->Focus();
         },
         "MouseOver", hoverFace, Color::FromUInt(0xFFDDB98F)},
        {"pressed with the focus",
         [&] {
             host.MouseDown({10, 10});
         },
         "Pressed", pressedFace, Color::FromUInt(0xFFC89B62)},
        {"focused at rest",
         [&] {
             host.MouseUp({10, 10});
             // This point lies below both buttons and between them. The focus stays where it was,
             // so the face goes back to rest while the ring stays blue.
             host.MouseMove({150, 100});
         },
         "Normal", restFace, blue},
        {"focus gone",
         [&] {
             other->SetIsTabStop(true);
             // Focusing the second button takes the focus from the first, whose ring must fall
             // back to white although the mouse hasn't moved.
             other->Focus();
         },
         "Normal", restFace, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.act();
        host.RunPending();
        // CommonState is also what the theme's ring code reads to pick its colour, so state and
        // ring are checked against the same value.
        EXPECT_EQ(button->CommonState(), c.state);
        EXPECT_EQ(Bottom(button->Background()), c.faceBottom);
        ASSERT_NE(button->Ring(), nullptr);
        EXPECT_EQ(Paint(button->Ring()).SolidColor, c.ring);
        EXPECT_EQ(button->BorderBrush(), border) << "the border keeps its gradient";
    }
}

TEST_F(AppFixture, BubbleShapesShareTheBubbleBrush) {
    App app(host.GetHost(), [&] { return mainPage; });
    const BrushPtr bubble = app.Resources().Get<BrushPtr>("SpeechBubbleBrush");
    Path outline;
    outline.SetStyle(app.Resources().Get<StylePtr>("SpeechBubble"));
    Rectangle body;
    body.SetStyle(app.Resources().Get<StylePtr>("SpeechBubbleRect"));
    for (const Shape* shape : {static_cast<const Shape*>(&outline), static_cast<const Shape*>(&body)}) {
        // Compares pointers: both shapes must use the very brush stored under the key, not a copy
        // with equal stops.
        EXPECT_EQ(shape->Fill(), bubble);
        EXPECT_EQ(Paint(shape->Stroke()).SolidColor, Color::FromUInt(0xFFA9A9A9));
        EXPECT_EQ(shape->StrokeThickness(), 2);
    }
    // The two shape kinds differ here: only the rectangle gets a corner radius, and only the path
    // gets a line join.
    EXPECT_EQ(body.RadiusX(), 16);
    EXPECT_EQ(outline.StrokeLineJoin(), PenLineJoin::Round);
}

TEST(Theme, TransformedGradientPaintsAsTheGradientUnderItsRelativeTransform) {
    const Point s{0.332165, -0.105809}, e{2.0368, -0.105809};
    // No stops are needed, since only the folded start and end points are compared.
    const BrushPtr baked = Theme::TransformedGradient(s, e, 66.2497, 81.8658, {});
    // The reference transform skews and then rotates, both about the start point. The order
    // matters, because the two don't commute.
    const Matrix t = Matrix::Skewing(66.2497, 0, s.X, s.Y).Then(Matrix::Rotation(81.8658, s.X, s.Y));
    const Matrix inverse = *t.Inverse();
    // Gives the gradient offset at p by projecting it onto the line: 0 at from, 1 at to. From (0,
    // 0) to (2, 0), the point (1, 5) gives 2 / 4 = 0.5.
    const auto along = [](Point p, Point from, Point to) {
        const double vx = to.X - from.X, vy = to.Y - from.Y;
        return ((p.X - from.X) * vx + (p.Y - from.Y) * vy) / (vx * vx + vy * vy);
    };
    // Both offsets are linear in p, so three corners not on one line already settle equality
    // everywhere; the other two points are a further check.
    for (const Point p : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}, Point{0.5, 0.25}}) {
        // The expected offset takes p back through the inverse transform and measures it on the
        // original line; the folded gradient is measured at p itself.
        const double expected = along(inverse.Transform(p), s, e);
        EXPECT_NEAR(along(p, baked->StartPoint, baked->EndPoint), expected, 1e-9);
    }
}
