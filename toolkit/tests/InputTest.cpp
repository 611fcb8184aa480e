/*
 * Feeds pointer, key, focus and text events into a HeadlessApp and checks which element receives
 * them, in what order handlers run, and who holds the hover, the capture and the focus afterwards.
 * A pointer event starts at the element hit, or at the captor while there is one, and presses and
 * releases bubble to the parents until a handler marks them handled. Keys take the same way up
 * from the focused element, or start at the root when nothing has the focus. Layout and the
 * handing over of a removed element's focus are settled when a turn runs, hence the RunPending
 * calls between a change and its check. Handlers write into local logs and counters, so whole
 * sequences can be compared.
 */
#include "toolkit/core/Button.h"
#include "toolkit/core/Canvas.h"
#include "toolkit/core/ComboBox.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBox.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <functional>

using namespace toolkit;
using headless::HeadlessApp;

namespace {

// The fill gives the hit test something to find, and the name is what NameAt and BoundsOf report
// or look up. Top left alignment puts the rectangle at its parent's corner unless a margin or
// canvas offset moves it.
std::shared_ptr<Rectangle> Filled(double w, double h, std::string name) {
    auto r = std::make_shared<Rectangle>();
    r->SetWidth(w);
    r->SetHeight(h);
    r->SetName(std::move(name));
    r->SetFill(SolidBrush(Colors::White));
    r->SetHorizontalAlignment(HorizontalAlignment::Left);
    r->SetVerticalAlignment(VerticalAlignment::Top);
    return r;
}

// A 20 x 20 thumb at 100, 100 on a white root, shown.
std::shared_ptr<Rectangle> ShowThumb(HeadlessApp& app) {
    auto root = std::make_shared<Grid>();
    root->SetBackground(SolidBrush(Colors::White));
    auto thumb = Filled(20, 20, "thumb");
    // The margin puts the thumb at 100 to 120 both ways, so its local point is the surface point
    // less 100: 105, 105 becomes 5, 5.
    thumb->SetMargin(Thickness(100, 100, 0, 0));
    root->Children().Add(thumb);
    app.Show(root);
    // Only the thumb is handed back; the app keeps the root alive, so callers can still reach it
    // through Parent().
    return thumb;
}

// An element without a name gives "?", which keeps it apart from "none", where nothing was hit at
// all.
std::string NameAt(HeadlessApp& app, Point p) {
    Element* e = app.GetHost().HitTest(p);
    return e ? (e->Name().empty() ? "?" : e->Name()) : "none";
}

} // namespace

TEST(HitTest, NullBackgroundLetsTheMouseThroughATransparentOneTakesIt) {
    HeadlessApp app({200, 200});
    auto root = std::make_shared<Grid>();
    root->SetName("root");
    root->SetBackground(SolidBrush(Colors::White));
    auto below = Filled(200, 200, "below");
    // The cover starts without a background and lies over the whole of "below", being added after
    // it.
    auto cover = std::make_shared<Grid>();
    cover->SetName("cover");
    root->Children().Add(below);
    root->Children().Add(cover);
    app.Show(root);

    struct Case {
        const char* What;
        std::function<void()> Change;
        const char* Expected;
    };
    // The cases run in order on one tree and each starts from what the last one left, so moving or
    // removing one changes what the later ones prove.
    const Case cases[] = {
        {"null background", [] {}, "below"},
        {"transparent background", [&] { cover->SetBackground(SolidBrush(Colors::Transparent)); }, "cover"},
        {"wait veil #80FFFFFF", [&] { cover->SetBackground(SolidBrush(Color::FromUInt(0x80FFFFFF))); },
         "cover"},
        {"not hit-test visible", [&] { cover->SetIsHitTestVisible(false); }, "below"},
        {"collapsed",
         [&] {
             // Hit testing is switched back on first, so that only the collapse can explain why
             // the cover is missed.
             cover->SetIsHitTestVisible(true);
             cover->SetVisibility(Visibility::Collapsed);
         },
         "below"},
        {"opacity 0 still hit",
         [&] {
             // The cover still has the veil brush from the third case; visible again, it takes the
             // mouse although nothing of it is drawn.
             cover->SetVisibility(Visibility::Visible);
             cover->SetOpacity(0);
         },
         "cover"},
        {"below collapsed too",
         [&] {
             // With both children gone, the root's own white background is what is left to hit.
             cover->SetVisibility(Visibility::Collapsed);
             below->SetVisibility(Visibility::Collapsed);
         },
         "root"},
    };
    for (const Case& c : cases) {
        c.Change();
        // A turn has to run between the change and the hit test, so that visibility and layout are
        // up to date.
        app.RunPending();
        EXPECT_EQ(NameAt(app, {50, 50}), c.Expected) << c.What;
    }
}

TEST(HitTest, ThroughAScaledAndTranslatedRootAndAClippedCanvas) {
    HeadlessApp app({1000, 800});
    auto host = std::make_shared<Grid>();
    auto master = std::make_shared<Grid>();
    master->SetWidth(400);
    master->SetHeight(300);
    master->SetHorizontalAlignment(HorizontalAlignment::Left);
    master->SetVerticalAlignment(VerticalAlignment::Top);
    // The master's scale s, then a translation that centres the scaled width.
    const double s = 2;
    // The scaled width is 800, which leaves (1000 - 800) / 2 = 100 on the left. Scaling has to
    // come first: the other way round the shift would be doubled too, to 200.
    master->SetRenderTransform(Matrix::Scaling(s, s).Then(Matrix::Translation((1000 - 400 * s) / 2, 0)));
    auto canvas = std::make_shared<Canvas>();
    canvas->SetName("canvas");
    // The clip is in the canvas's own coordinates, before the master's scale. The line spans y 40
    // to 70 there and the clip ends at 50, so y 45 is hit and y 55 is not.
    canvas->SetClip(Geometry::FromRect({0, 0, 100, 50}));
    auto line = Filled(80, 30, "line");
    Canvas::SetTop(*line, 40); // half of it below the clip
    canvas->Children().Add(line);
    master->Children().Add(canvas);
    host->Children().Add(master);
    app.Show(host);

    // Surface point = 100 + 2 * local.
    EXPECT_EQ(NameAt(app, {100 + 2 * 10, 2 * 45}), "line");
    // The result is "none" and not a parent's name because neither the canvas nor the two grids
    // have a background.
    EXPECT_EQ(NameAt(app, {100 + 2 * 10, 2 * 55}), "none"); // clipped away
    EXPECT_EQ(NameAt(app, {100 + 2 * 90, 2 * 45}), "none"); // beside the line
    EXPECT_EQ(NameAt(app, {10 + 2 * 10, 2 * 45}), "none");  // where it would be without the transform
    // The bounds take in the transform but not the clip: a local 0, 40 with 80 x 30 becomes 100,
    // 80 with 160 x 60, although only the upper part of the line shows.
    EXPECT_EQ(app.BoundsOf("line"), (Rect{100, 80, 160, 60}));

    // Arguments made by hand hold a surface point, here 120, 90. GetPosition undoes the transforms
    // down to the element asked: 10, 45 in the master, and 10, 5 in the line, whose top is at 40.
    MouseEventArgs args({100 + 2 * 10, 2 * 45});
    const Point local = args.GetPosition(line.get());
    EXPECT_NEAR(local.X, 10, 1e-9);
    EXPECT_NEAR(local.Y, 5, 1e-9);
    const Point inMaster = args.GetPosition(master.get());
    EXPECT_NEAR(inMaster.X, 10, 1e-9);
    EXPECT_NEAR(inMaster.Y, 45, 1e-9);
}

TEST(HitTest, RotationAboutTheOriginAndZOrder) {
    HeadlessApp app({200, 200});
    auto root = std::make_shared<Grid>();
    auto a = Filled(100, 20, "a");
    auto b = Filled(100, 20, "b");
    root->Children().Add(a);
    root->Children().Add(b);
    app.Show(root);
    EXPECT_EQ(NameAt(app, {50, 10}), "b"); // later on top
    a->SetZIndex(1);
    app.RunPending();
    EXPECT_EQ(NameAt(app, {50, 10}), "a");
    // Rotated a quarter turn about its centre (50, 10): it now spans x 40..60, y -40..60.
    a->SetRenderTransformOrigin({0.5, 0.5});
    // The origin is given in fractions of the element's size, 0.5 of 100 and 0.5 of 20. Turned
    // about its corner instead, the bar would stand beside x 0 and miss 50, 50.
    a->SetRenderTransform(Matrix::Rotation(90));
    app.RunPending();
    // Neither bar covered this point before the turn, and 90, 10 now belongs to b although a has
    // the higher z index: hits follow the turned shape and not the layout slot.
    EXPECT_EQ(NameAt(app, {50, 50}), "a");
    EXPECT_EQ(NameAt(app, {90, 10}), "b");
}

TEST(Mouse, DownUpAndMoveBubbleUntilHandledEnterAndLeaveDoNot) {
    HeadlessApp app({300, 300});
    auto page = std::make_shared<Grid>();
    page->SetName("page");
    // Without a brush the page would not be hit beside the spot, and its leave would come as soon
    // as the pointer left the spot.
    page->SetBackground(SolidBrush(Colors::Transparent));
    auto spot = Filled(50, 50, "spot");
    page->Children().Add(spot);
    app.Show(page);
    std::vector<std::string> log;
    // The page's handlers are attached before the spot's, so a log with the spot first shows the
    // route upwards and not the order of attaching.
    page->MouseLeftButtonUp += [&](MouseButtonEventArgs&) { log.push_back("page up"); };
    page->MouseLeftButtonDown += [&](MouseButtonEventArgs&) { log.push_back("page down"); };
    page->MouseEnter += [&](MouseEventArgs&) { log.push_back("page enter"); };
    page->MouseLeave += [&](MouseEventArgs&) { log.push_back("page leave"); };
    spot->MouseEnter += [&](MouseEventArgs&) { log.push_back("spot enter"); };
    spot->MouseLeave += [&](MouseEventArgs&) { log.push_back("spot leave"); };
    // The handler reads this flag by reference, so the second half of the test can let the press
    // through without attaching a new handler.
    bool handleDown = true;
    spot->MouseLeftButtonDown += [&](MouseButtonEventArgs& e) {
        log.push_back("spot down");
        e.Handled = handleDown;
    };
    spot->MouseLeftButtonUp += [&](MouseButtonEventArgs& e) {
        log.push_back("spot up");
        EXPECT_EQ(e.OriginalSource(), spot.get());
    };

    app.MouseMove({10, 10});
    app.MouseDown({10, 10});
    app.MouseUp({10, 10});
    app.MouseMove({100, 100});
    // This point is outside the 300 x 300 surface, so the page is left as well.
    app.MouseMove({400, 400});
    // Enters come from the outside in and leaves from the inside out. "page down" is missing
    // because the spot handled the press, and going from the spot to the page gives no second
    // "page enter".
    EXPECT_EQ(log, (std::vector<std::string>{"page enter", "spot enter", "spot down", "spot up", "page up",
                                             "spot leave", "page leave"}));
    log.clear();
    handleDown = false;
    // The pointer was outside, so a press without a move before it first raises the enters and
    // then goes down the same route; unhandled, it now reaches the page.
    app.MouseDown({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"page enter", "spot enter", "spot down", "page down"}));
}

TEST(Mouse, CaptureSendsMovesAndTheReleaseOutsideTheElement) {
    HeadlessApp app({300, 300});
    const auto thumb = ShowThumb(app);
    Element* root = thumb->Parent();
    std::vector<Point> moves;
    bool dragging = false;
    int released = 0, lost = 0;
    std::vector<std::string> overLog;
    MouseEventArgs lastMove;
    // CaptureMouse tells whether the capture was granted, so a refused one never starts a drag.
    thumb->MouseLeftButtonDown += [&](MouseButtonEventArgs&) { dragging = thumb->CaptureMouse(); };
    thumb->MouseMove += [&](MouseEventArgs& e) {
        if (dragging) moves.push_back(e.GetPosition(thumb.get()));
        // The arguments are copied out of the handler to be asked again once the event is over.
        lastMove = e;
    };
    thumb->MouseLeftButtonUp += [&](MouseButtonEventArgs& e) {
        ++released;
        EXPECT_EQ(e.GetPosition(thumb.get()), (Point{150, -90}));
    };
    thumb->LostMouseCapture += [&] { ++lost; };
    thumb->MouseEnter += [&](MouseEventArgs&) { overLog.push_back("enter"); };
    thumb->MouseLeave += [&](MouseEventArgs&) { overLog.push_back("leave"); };

    app.MouseMove({105, 105});
    app.MouseDown({105, 105});
    EXPECT_TRUE(dragging);
    EXPECT_TRUE(thumb->HasMouseCapture());
    EXPECT_FALSE(root->CaptureMouse()); // another element holds it
    // Of these four moves only the third is over the thumb; the capture brings it the others too.
    // The hover move before the press is not in the list, as dragging was still false then.
    app.MouseMove({200, 50});
    app.MouseMove({-20, 250});
    app.MouseMove({110, 110});
    app.MouseMove({250, 10});
    ASSERT_EQ(moves.size(), 4u);
    // Positions are relative to the thumb at 100, 100 and may be negative or beyond its size: 200,
    // 50 gives 100, -50.
    EXPECT_EQ(moves[0], (Point{100, -50}));
    EXPECT_EQ(moves[1], (Point{-120, 150}));
    app.MouseUp({250, 10});
    EXPECT_EQ(released, 1);
    // The release itself ends the capture, so the captor hears of the loss once without giving it
    // up by hand.
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(thumb->HasMouseCapture());
    // The captor still learns when the pointer leaves and comes back over it.
    EXPECT_EQ(overLog, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
    // Kept arguments still answer positions later.
    EXPECT_EQ(lastMove.GetPosition(thumb.get()), (Point{150, -90}));
    // Asked with no element, the arguments answer in surface coordinates.
    EXPECT_EQ(lastMove.GetPosition(nullptr), (Point{250, 10}));
}

TEST(Mouse, ACaptureLostWithoutItsReleaseEndsTheDrag) {
    // The page loses the pointer (blur, a cancelled pointer), or the button comes up outside the page
    // and the next move comes without it.
    enum class Loss { CaptureLost, MoveWithoutButton };
    // Both losses have to end alike: one LostMouseCapture, no release, and no more moves for the
    // drag.
    for (const Loss loss : {Loss::CaptureLost, Loss::MoveWithoutButton}) {
        SCOPED_TRACE(loss == Loss::CaptureLost ? "capture lost" : "move without the button");
        HeadlessApp app({300, 300});
        const auto thumb = ShowThumb(app);
        bool dragging = false;
        int moves = 0, released = 0, lost = 0;
        thumb->MouseLeftButtonDown += [&](MouseButtonEventArgs&) { dragging = thumb->CaptureMouse(); };
        thumb->MouseMove += [&](MouseEventArgs&) { moves += dragging ? 1 : 0; };
        thumb->MouseLeftButtonUp += [&](MouseButtonEventArgs&) { ++released; };
        // A drag has to be ended here and not only in the release handler, since after such a loss
        // no release ever comes.
        thumb->LostMouseCapture += [&] {
            ++lost;
            dragging = false;
        };
        app.MouseMove({105, 105});
        app.MouseDown({105, 105});
        app.MouseMove({250, 250});
        ASSERT_EQ(moves, 1);
        if (loss == Loss::CaptureLost)
            app.LoseCapture();
        else
            app.MissRelease();
        // After a missed release it is this move, coming without the button, that shows the host
        // that the drag is over. The loss has to be raised before the move is delivered, or the
        // handler would count it.
        app.MouseMove({260, 260});
        EXPECT_EQ(lost, 1);
        EXPECT_EQ(released, 0) << "no release is made up";
        EXPECT_FALSE(thumb->HasMouseCapture());
        EXPECT_EQ(moves, 1) << "the move without the button is no longer the drag's";
        EXPECT_EQ(app.GetHost().MouseCaptor(), nullptr);
        // A capture lost with nothing held changes nothing.
        app.LoseCapture();
        // The second loss finds no captor, so the event is not raised again.
        EXPECT_EQ(lost, 1);
    }
}

TEST(Mouse, TheNativeControlUnderThePointerIsNamedOnlyWhereNothingLiesOverIt) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<Grid>();
    auto box = std::make_shared<TextBox>();
    auto list = std::make_shared<ComboBox>();
    // 100 x 20 each, at 10, 10 and 10, 50.
    for (const auto& [native, top] : {std::pair<std::shared_ptr<Control>, double>{box, 10}, {list, 50}}) {
        native->SetWidth(100);
        native->SetHeight(20);
        native->SetHorizontalAlignment(HorizontalAlignment::Left);
        native->SetVerticalAlignment(VerticalAlignment::Top);
        native->SetMargin(Thickness(10, top, 0, 0));
        root->Children().Add(native);
    }
    // A panel drawn over the right half of both.
    auto panel = Filled(100, 100, "panel");
    // The panel covers x 60 to 160 and y 0 to 100, while the controls span x 10 to 110. So x 20 is
    // on a bare control and x 80 is on one under the panel.
    panel->SetMargin(Thickness(60, 0, 0, 0));
    root->Children().Add(panel);
    app.Show(root);
    struct Case {
        Point At;
        NodeId Expected;
    };
    // An expected 0 means that no native control is named, either because the panel lies over it
    // or because nothing is there.
    for (const Case& c : {Case{{20, 20}, box->Id()}, Case{{80, 20}, 0}, Case{{20, 60}, list->Id()},
                          Case{{80, 60}, 0}, Case{{200, 200}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.At.X << "," << c.At.Y);
        app.MouseMove(c.At);
        EXPECT_EQ(app.GetHost().NativeUnderPointer(), c.Expected) << "after a move";
        app.MouseDown(c.At);
        // The press is checked apart from the move, so that both are known to leave the right
        // control named.
        EXPECT_EQ(app.GetHost().NativeUnderPointer(), c.Expected) << "at a press";
        app.MouseUp(c.At);
    }
    // Going back over the box first makes the name non-zero again, so the 0 after leaving comes
    // from the leave and not from the last case.
    app.MouseMove({20, 20});
    app.MouseLeaveSurface();
    EXPECT_EQ(app.GetHost().NativeUnderPointer(), 0u) << "once the pointer has left the page";
}

TEST(Mouse, ButtonClicksOnlyWhenReleasedOverItAndNotWhenDisabled) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<Grid>();
    auto button = std::make_shared<Button>();
    button->SetName("ok");
    button->SetCaption("OK");
    button->SetWidth(80);
    button->SetHeight(30);
    button->SetHorizontalAlignment(HorizontalAlignment::Left);
    button->SetVerticalAlignment(VerticalAlignment::Top);
    root->Children().Add(button);
    app.Show(root);
    int clicks = 0;
    button->Click += [&] { ++clicks; };
    app.Click({10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(app.TextOf("ok"), "OK");
    // Pressed on the button but released away from it: the count stays at 1.
    app.MouseDown({10, 10});
    app.MouseMove({200, 200});
    app.MouseUp({200, 200});
    EXPECT_EQ(clicks, 1);
    app.MouseDown({10, 10});
    app.MouseMove({200, 200});
    // Leaving the button during the press does not cancel it; coming back before the release still
    // makes a click.
    app.MouseMove({20, 20});
    app.MouseUp({20, 20});
    EXPECT_EQ(clicks, 2);
    button->SetIsEnabled(false);
    app.Click({10, 10});
    EXPECT_EQ(clicks, 2);
}

TEST(Keyboard, RoutedFromTheFocusedElementUpUntilHandled) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<Grid>();
    root->SetName("root");
    auto surface = std::make_shared<Grid>();
    surface->SetIsTabStop(true);
    auto box = std::make_shared<TextBox>();
    box->SetName("input");
    surface->Children().Add(box);
    root->Children().Add(surface);
    app.Show(root);
    std::vector<std::string> log;
    root->KeyDown += [&](KeyEventArgs& e) { log.push_back("root " + std::to_string(e.Key)); };
    surface->KeyDown += [&](KeyEventArgs& e) { log.push_back("surface " + std::to_string(e.Key)); };
    box->KeyDown += [&](KeyEventArgs& e) {
        log.push_back("box " + std::to_string(e.Key));
        // Only Enter is marked handled, so any other key goes on from the box to the surface and
        // the root.
        if (e.Key == toolkit::Keys::Enter) e.Handled = true;
    };
    // Nothing focused: keys go to the root.
    EXPECT_FALSE(app.KeyDown(toolkit::Keys::A));
    // KeyDown tells whether a handler took the key. The root only logs it, so the answer is false,
    // and the surface hears nothing although it could take the focus.
    EXPECT_EQ(log, (std::vector<std::string>{"root 65"}));
    log.clear();

    ASSERT_TRUE(box->Focus());
    EXPECT_EQ(app.GetHost().FocusedElement(), box.get());
    EXPECT_TRUE(app.KeyDown(toolkit::Keys::Enter));    // Enter never reaches the hub
    EXPECT_EQ(app.Backend().FocusedNode(), box->Id()); // the page's input got the focus
    EXPECT_FALSE(app.KeyDown(toolkit::Keys::F11));
    // Enter (13) stops at the box, while F11 (122) passes all three on its way up.
    EXPECT_EQ(log, (std::vector<std::string>{"box 13", "box 122", "surface 122", "root 122"}));
}

TEST(Focus, MovesRaiseLostFocusAndTheQueryFollows) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<StackPanel>();
    auto a = std::make_shared<TextBox>();
    auto b = std::make_shared<TextBox>();
    auto label = std::make_shared<Grid>(); // not a tab stop
    root->Children().Add(a);
    root->Children().Add(b);
    root->Children().Add(label);
    app.Show(root);
    int lostA = 0, gotB = 0;
    a->LostFocus += [&] { ++lostA; };
    b->GotFocus += [&] { ++gotB; };
    // An element that is not a tab stop refuses the focus.
    EXPECT_FALSE(label->Focus());
    EXPECT_TRUE(a->Focus());
    EXPECT_TRUE(b->Focus());
    // No turn has run since the two calls: a focus moved by Focus() raises its events at once.
    EXPECT_EQ(lostA, 1);
    EXPECT_EQ(gotB, 1);
    EXPECT_EQ(app.GetHost().FocusedElement(), b.get());
    a->SetVisibility(Visibility::Collapsed);
    EXPECT_FALSE(a->Focus()); // a hidden box cannot take the focus
    // The refused call leaves the focus where it was instead of clearing it.
    EXPECT_EQ(app.GetHost().FocusedElement(), b.get());
    a->SetVisibility(Visibility::Visible);
    // The page reports that the user clicked into the other box.
    app.GetHost().OnFocusChanged(a->Id());
    // A focus reported by the page by node id moves the host's focus just as Focus() does, and id
    // 0 clears it.
    EXPECT_EQ(app.GetHost().FocusedElement(), a.get());
    // And that focus left the page's inputs.
    app.GetHost().OnFocusChanged(0);
    EXPECT_EQ(app.GetHost().FocusedElement(), nullptr);
}

// A book turning its pages moves each page's subtree to another slot within one turn: the box in it
// has the focus back once the turn is done, never having lost it, as the page's node keeps it,
// instead of the focus passing to an ancestor and being given again (which lays the page out).
TEST(Focus, ABoxMovedWithinOneTurnKeepsTheFocusWithoutLosingIt) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<StackPanel>();
    auto first = std::make_shared<Grid>();
    auto second = std::make_shared<Grid>();
    auto page = std::make_shared<StackPanel>();
    auto box = std::make_shared<TextBox>();
    root->Children().Add(first);
    root->Children().Add(second);
    page->Children().Add(box);
    first->Children().Add(page);
    app.Show(root);
    ASSERT_TRUE(box->Focus());
    // This turn settles the first focus before the counters are attached, so they see only what
    // the move causes.
    app.RunPending();
    int lost = 0, got = 0;
    box->LostFocus += [&] { ++lost; };
    box->GotFocus += [&] { ++got; };
    // Both steps have to come before the next turn; a turn between them would settle the focus
    // without the box, as the end of this test shows.
    first->Children().Remove(*page);
    second->Children().Add(page);
    app.RunPending();
    EXPECT_EQ(app.GetHost().FocusedElement(), box.get());
    EXPECT_EQ(app.Backend().FocusedNode(), box->Id());
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(got, 0);
    // Taken out and not back by the turn's end, it has lost the focus for good.
    second->Children().Remove(*page);
    // With this turn between removal and return the loss is final: putting the page back does not
    // give the box its focus again.
    app.RunPending();
    second->Children().Add(page);
    EXPECT_NE(app.GetHost().FocusedElement(), box.get());
}

// The page names a box by its node: wherever the box stands now, and nothing once it has left the tree.
TEST(TextBox, ThePageReachesABoxByItsNodeWhereverItStandsAndNothingOnceItLeft) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<StackPanel>();
    auto first = std::make_shared<StackPanel>();
    auto second = std::make_shared<StackPanel>();
    root->Children().Add(first);
    root->Children().Add(second);
    auto box = std::make_shared<TextBox>();
    first->Children().Add(box);
    app.Show(root);
    // The id is kept on its own, so it can still be used below when the box no longer exists.
    const NodeId node = box->Id();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool reached;
    };
    // Each case starts where the last one ended: the box goes from the first panel to the second,
    // out, back into the first, and then leaves and returns along with that panel.
    const Case cases[] = {
        {"in place", [] {}, true},
        {"moved to another panel", [&] { first->Children().Remove(*box), second->Children().Add(box); },
         true},
        {"taken out", [&] { second->Children().Remove(*box); }, false},
        {"put back", [&] { first->Children().Add(box); }, true},
        {"its panel taken out", [&] { root->Children().Remove(*first); }, false},
        {"its panel put back", [&] { root->Children().Add(first); }, true},
    };
    for (const Case& c : cases) {
        c.change();
        app.RunPending();
        // The text differs in each case, so text left from an earlier case cannot look like one
        // that arrived.
        const std::string text = std::string("text ") + c.what;
        app.GetHost().OnTextChanged(node, text);
        EXPECT_EQ(box->Text() == text, c.reached) << c.what;
        app.GetHost().OnFocusChanged(node);
        EXPECT_EQ(app.GetHost().FocusedElement() == box.get(), c.reached) << c.what;
        // Clearing the focus keeps a box reached in this case from counting as reached in the
        // next.
        app.GetHost().OnFocusChanged(0);
    }
    // Gone altogether: its node names nothing.
    first->Children().Clear();
    box.reset();
    app.GetHost().OnTextChanged(node, "nobody");
    app.GetHost().OnFocusChanged(node);
    EXPECT_EQ(app.GetHost().FocusedElement(), nullptr);
}

TEST(TextBox, EditsComeBackFromThePageAndTheCaretGoesToTheEnd) {
    HeadlessApp app({300, 300});
    auto box = std::make_shared<TextBox>();
    box->SetName("input");
    app.Show(box);
    int changes = 0;
    box->TextChanged += [&] { ++changes; };
    // TypeText names no box, so the one meant has to have the focus first.
    box->Focus();
    app.TypeText("look");
    EXPECT_EQ(box->Text(), "look");
    EXPECT_EQ(changes, 1);
    // Text set by the program raises TextChanged as typing does, which makes the second change.
    box->SetText("look at the door", TextBox::Caret::ToEnd);
    app.RunPending();
    EXPECT_EQ(app.Backend().FindNode(box->Id())->InputText, "look at the door");
    // The mirror keeps the text but not the caret, so the request for the caret has to be read
    // from the operations of the last batch.
    bool caret = false;
    for (const RenderOp& op : app.Backend().LastBatch())
        if (op.Code == OpCode::InputValue) caret = std::get<InputValueArgs>(op.Value).CaretToEnd;
    EXPECT_TRUE(caret);
    EXPECT_EQ(changes, 2);
}

TEST(Mouse, ElementsRemovedInsideTheirOwnHandlersAreLetGoSafely) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<Grid>();
    root->SetBackground(SolidBrush(Colors::White));
    auto dialog = std::make_shared<Grid>();
    dialog->SetBackground(SolidBrush(Colors::White));
    auto close = std::make_shared<Button>();
    close->SetCaption("Close");
    close->SetWidth(50);
    close->SetHeight(20);
    close->SetHorizontalAlignment(HorizontalAlignment::Left);
    close->SetVerticalAlignment(VerticalAlignment::Top);
    dialog->Children().Add(close);
    root->Children().Add(dialog);
    app.Show(root);
    int rootUps = 0;
    root->MouseLeftButtonUp += [&](MouseButtonEventArgs&) { ++rootUps; };
    // The dialog closes itself from its button's click, while the button holds the capture.
    close->Click += [&root, d = dialog.get()] { root->Children().Remove(*d); };
    // From here on the tree is the dialog's only owner, so the click handler destroys it, and the
    // button whose click is still running, unless the host keeps them until the event is over. The
    // handler holds a plain pointer so as not to be an owner itself.
    dialog.reset();
    std::weak_ptr<Button> weakClose = close;
    close.reset();
    app.Click({5, 5});
    // Whatever kept the button alive during its click has let go by now; a forgotten reference in
    // the host would show here.
    EXPECT_TRUE(weakClose.expired());
    EXPECT_EQ(root->Children().Count(), 0u);
    EXPECT_EQ(app.GetHost().MouseCaptor(), nullptr);
    EXPECT_EQ(rootUps, 0); // the button handled the release
    app.MouseMove({100, 100});
    // With the dialog gone, the same point now hits the root, which gets this release.
    app.Click({5, 5});
    EXPECT_EQ(rootUps, 1);

    // A captor taken out of the tree mid-drag loses the capture; the rest goes on.
    auto thumb = std::make_shared<Grid>();
    thumb->SetBackground(SolidBrush(Colors::Black));
    // The handler takes a plain pointer because a shared one would make the element own itself and
    // never be freed.
    thumb->MouseLeftButtonDown += [t = thumb.get()](MouseButtonEventArgs&) { t->CaptureMouse(); };
    root->Children().Add(thumb);
    app.MouseDown({10, 10});
    ASSERT_EQ(app.GetHost().MouseCaptor(), thumb.get());
    // The captor is removed and then destroyed between its press and the release, so the host must
    // not hold on to it as its captor.
    root->Children().Clear();
    thumb.reset();
    app.MouseMove({50, 50});
    app.MouseUp({50, 50});
    EXPECT_EQ(app.GetHost().MouseCaptor(), nullptr);
    // Without a captor the release goes to what is under the pointer, the root, so the count rises
    // from 1 to 2.
    EXPECT_EQ(rootUps, 2);
}

TEST(Focus, AFocusedElementLeavingTheTreeGivesUpTheFocus) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<StackPanel>();
    auto box = std::make_shared<TextBox>();
    root->Children().Add(box);
    app.Show(root);
    ASSERT_TRUE(box->Focus());
    // None of the box's ancestors is a tab stop, so there is nobody to hand the focus to and it
    // ends up nowhere.
    root->Children().Clear();
    app.RunPending();
    EXPECT_EQ(app.GetHost().FocusedElement(), nullptr);
    EXPECT_EQ(app.Backend().FocusedNode(), 0u);
    EXPECT_FALSE(app.KeyDown(toolkit::Keys::Enter)); // routed from the root, nobody handles it
}

TEST(Focus, AFocusedElementLeavingTheTreeHandsTheFocusToItsNearestFocusableAncestor) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<Grid>();
    auto surface = std::make_shared<Grid>();
    // This is the only ancestor of the box that can take the focus; the panel and the line between
    // them are passed over.
    surface->SetIsTabStop(true);
    auto panel = std::make_shared<StackPanel>();
    auto line = std::make_shared<StackPanel>();
    auto box = std::make_shared<TextBox>();
    line->Children().Add(box);
    panel->Children().Add(line);
    surface->Children().Add(panel);
    root->Children().Add(surface);
    app.Show(root);
    std::vector<std::string> log;
    surface->KeyUp += [&](KeyEventArgs& e) { log.push_back("surface " + std::to_string(e.Key)); };
    int lost = 0;
    box->LostFocus += [&] { ++lost; };
    ASSERT_TRUE(box->Focus());
    panel->Children().Remove(*line); // the box goes with its line, as the command line after Enter
    // The focus is handed on at the end of the turn and not at the removal, which leaves a moved
    // element time to come back.
    app.RunPending();
    EXPECT_EQ(app.GetHost().FocusedElement(), surface.get());
    EXPECT_EQ(app.Backend().FocusedNode(), 0u) << "the page's input no longer holds the focus";
    EXPECT_EQ(lost, 1) << "gone for good by the turn's end, it hears that it lost the focus (once)";
    // The key is sent without any new focus call, so the surface gets it only because the focus
    // was handed to it.
    app.KeyUp(toolkit::Keys::PageUp);
    EXPECT_EQ(log, (std::vector<std::string>{"surface 33"})) << "page keys still reach the surface";
}

TEST(Mouse, AHoveredElementLeavingTheTreeGetsItsLeaveAndItsAncestorsInTheTreeDoNot) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<Grid>();
    root->SetBackground(SolidBrush(Colors::White));
    auto panel = std::make_shared<Grid>();
    panel->SetName("panel");
    auto spot = Filled(50, 50, "spot");
    panel->Children().Add(spot);
    root->Children().Add(panel);
    app.Show(root);
    std::vector<std::string> log;
    for (Element* e : {static_cast<Element*>(root.get()), static_cast<Element*>(panel.get()),
                       static_cast<Element*>(spot.get())}) {
        const std::string name = e == root.get() ? "root" : e->Name();
        // The name is copied into the handler because it ends with this pass of the loop, while
        // the log lives as long as the test.
        e->MouseEnter += [&log, name](MouseEventArgs&) { log.push_back(name + " enter"); };
        e->MouseLeave += [&log, name, e](MouseEventArgs& args) {
            // By the time of its leave a removed element has to be out of the tree and no longer
            // hovered. If not, the longer text makes the comparison with the expected log fail.
            log.push_back(name + " leave" + (e->IsMouseOver() || e->IsInTree() ? " (still over)" : ""));
            // Each element that is left gets arguments naming itself as the source, since a leave
            // does not bubble from the innermost one.
            EXPECT_EQ(args.OriginalSource(), e);
        };
    }
    app.MouseMove({10, 10});
    ASSERT_EQ(log, (std::vector<std::string>{"root enter", "panel enter", "spot enter"}));
    log.clear();

    struct Case {
        const char* What;
        std::function<void()> Detach;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"the hovered element", [&] { panel->Children().Remove(*spot); }, {"spot leave"}},
        {"an ancestor of it", [&] { root->Children().Remove(*panel); }, {"spot leave", "panel leave"}},
    };
    for (const Case& c : cases) {
        // No turn is run before the checks: the leaves have to come during the removal itself,
        // from the inside out, and the root stays hovered.
        c.Detach();
        EXPECT_EQ(log, c.Expected) << c.What;
        EXPECT_FALSE(spot->IsMouseOver()) << c.What;
        EXPECT_TRUE(root->IsMouseOver()) << c.What;
        // Put back under the pointer, the next move enters it again.
        if (!panel->Parent()) root->Children().Add(panel);
        if (!spot->Parent()) panel->Children().Add(spot);
        log.clear();
        app.MouseMove({12, 12});
        // Only the last entry is compared, because in the second case the panel is entered again
        // before the spot.
        EXPECT_EQ(log.back(), "spot enter") << c.What;
        log.clear();
    }
    // An element the pointer is not over leaves the tree without a leave.
    app.MouseMove({200, 200});
    // Moving away raised the spot's ordinary leave; it is dropped here so that only the removal
    // could add an entry.
    log.clear();
    panel->Children().Remove(*spot);
    EXPECT_TRUE(log.empty());
}
