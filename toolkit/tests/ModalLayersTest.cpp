/*
 * Drives modal layers through a headless host: which element holds the focus, where keys, text and
 * presses go, and what the page is told. The fixture builds one tree, a surface holding a dialog
 * that in turn holds a popup, and both layers come and go by visibility alone. A test changes
 * visibility, lets pending turns run, then reads the focus by name, the recorded clicks or the
 * last render batch. Tests that call the host directly play the page's part, reporting focus, keys
 * or text as the page would. A separate test at the end makes the root itself the layer and tabs
 * through a scrolled list.
 */
#include "toolkit/core/Button.h"
#include "toolkit/core/ComboBox.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/core/ScrollViewer.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBox.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace toolkit;
using headless::HeadlessApp;

namespace {

// Left and Top alignment make the margin a plain offset from the parent's corner, so each control
// is an 80 by 20 box at (left, top) and the tests can reason about exact points.
template <class T> std::shared_ptr<T> Named(const char* name, double left, double top) {
    auto e = std::make_shared<T>();
    e->SetName(name);
    e->SetWidth(80);
    e->SetHeight(20);
    e->SetHorizontalAlignment(HorizontalAlignment::Left);
    e->SetVerticalAlignment(VerticalAlignment::Top);
    e->SetMargin({left, top, 0, 0});
    return e;
}

// A page surface with a command line and a list under a dialog that covers them; in the dialog a text
// box, a list, Cancel and OK, and a small popup over its lower right with a button of its own. The
// surface takes the focus as the player's master page does. Dialog and popup start collapsed.
class ModalLayersTest : public ::testing::Test {
protected:
    // The order of adding matters twice: later children lie over earlier ones, so the dialog
    // covers the line and the page's list, and the popup covers part of the dialog; and the tab
    // order follows the tree.
    void SetUp() override {
        root->SetName("root");
        surface->SetName("surface");
        // Makes the surface able to take the focus itself, which the close test relies on when the
        // element to go back to has left the tree.
        surface->SetIsTabStop(true);
        surface->SetBackground(SolidBrush(Colors::White));
        surface->Children().Add(line);
        surface->Children().Add(pageList);
        pageList->AddItem("a", "a");
        root->Children().Add(surface);

        dialog->SetName("dialog");
        dialog->SetBackground(SolidBrush(Color::FromUInt(0xFF808080)));
        dialogList->AddItem("7", "7");
        cancel->SetCaption("Cancel");
        ok->SetCaption("OK");
        // This is the tab order the tests expect: title first, so it gets the focus when the
        // dialog opens, and ok last, from where Tab wraps to title.
        for (const ElementPtr& e : std::initializer_list<ElementPtr>{title, dialogList, cancel, ok})
            dialog->Children().Add(e);
        // The first button answers Enter and the second Escape, for focused elements that do not
        // use the key themselves.
        dialog->SetModal(ModalLayer{ok, cancel, {}});
        dialog->SetVisibility(Visibility::Collapsed);

        popup->SetName("popup");
        popup->SetWidth(100);
        popup->SetHeight(100);
        popup->SetHorizontalAlignment(HorizontalAlignment::Left);
        popup->SetVerticalAlignment(VerticalAlignment::Top);
        // The popup covers 200 to 300 both ways. The dialog's list, at x 10 to 90 and y 250 to
        // 270, stays in plain view beside it, so a refused press there is due to the layer and not
        // to being covered.
        popup->SetMargin({200, 200, 0, 0});
        popup->SetBackground(SolidBrush(Colors::Black));
        popupOk->SetMargin({0, 0, 0, 0});
        popup->Children().Add(popupOk);
        popup->SetModal(ModalLayer{popupOk, {}, {}});
        popup->SetVisibility(Visibility::Collapsed);
        dialog->Children().Add(popup);
        surface->Children().Add(dialog);

        ok->Click += [this] { clicks.push_back("ok"); };
        cancel->Click += [this] { clicks.push_back("cancel"); };
        popupOk->Click += [this] { clicks.push_back("popupOk"); };
        app.Show(root);
        // Gives the first layer a known place to return the focus to: closing the dialog must lead
        // back to the line.
        ASSERT_TRUE(line->Focus());
    }

    // Returns a name rather than a pointer so that a failed check prints something readable; with
    // nothing focused it gives "none" instead of reading through null.
    std::string Focused() {
        Element* e = app.GetHost().FocusedElement();
        return e ? e->Name() : "none";
    }
    // Running the pending turn matters: after it the focus has moved into the layer and the page
    // has been sent the change. Tests of the moment in between set the visibility themselves.
    void Open(Element& layer) {
        layer.SetVisibility(Visibility::Visible);
        app.RunPending();
    }
    void Close(Element& layer) {
        layer.SetVisibility(Visibility::Collapsed);
        app.RunPending();
    }

    // Declared first, so it is built before the elements below and destroyed after these pointers
    // to them are released.
    HeadlessApp app{{400, 400}};
    std::shared_ptr<Grid> root = std::make_shared<Grid>();
    std::shared_ptr<Grid> surface = std::make_shared<Grid>();
    std::shared_ptr<TextBox> line = Named<TextBox>("line", 10, 10);
    std::shared_ptr<ComboBox> pageList = Named<ComboBox>("pageList", 10, 250);
    std::shared_ptr<Grid> dialog = std::make_shared<Grid>();
    std::shared_ptr<TextBox> title = Named<TextBox>("title", 10, 40);
    // Has the same offsets as pageList, so the two lists coincide while the dialog is up;
    // comparing ids tells which one a pointer hit.
    std::shared_ptr<ComboBox> dialogList = Named<ComboBox>("dialogList", 10, 250);
    std::shared_ptr<Button> cancel = Named<Button>("cancel", 10, 100);
    std::shared_ptr<Button> ok = Named<Button>("ok", 100, 100);
    std::shared_ptr<Grid> popup = std::make_shared<Grid>();
    std::shared_ptr<Button> popupOk = Named<Button>("popupOk", 0, 0);
    // Button names in the order pressed. It grows through a test, so a test that checks single
    // keys clears it before each.
    std::vector<std::string> clicks;
};

TEST_F(ModalLayersTest, TabAndShiftTabCycleWithinTheLayerInTreeOrder) {
    Open(*dialog);
    ASSERT_EQ(Focused(), "title") << "the layer's first tab stop takes the focus when it comes";
    struct Step {
        std::uint8_t modifiers;
        const char* focused;
    };
    // Starting from title, three Tabs reach ok, the fourth wraps to title, and the first Shift+Tab
    // wraps backwards to ok. Both ends of the cycle are therefore crossed once.
    const Step steps[] = {{ModifierNone, "dialogList"}, {ModifierNone, "cancel"}, {ModifierNone, "ok"},
                          {ModifierNone, "title"},      {ModifierShift, "ok"},    {ModifierShift, "cancel"}};
    for (const Step& step : steps) {
        EXPECT_TRUE(app.Key(Keys::Tab, step.modifiers)) << "the page's own Tab would leave the layer";
        EXPECT_EQ(Focused(), step.focused);
    }
    Open(*popup);
    EXPECT_EQ(Focused(), "popupOk");
    // With a single stop both directions wrap onto the same button. Reaching title or ok here
    // would mean that the dialog below still took part in the cycle.
    for (const std::uint8_t modifiers : {ModifierNone, ModifierShift}) {
        app.Key(Keys::Tab, modifiers);
        EXPECT_EQ(Focused(), "popupOk") << "the popup over the dialog has the one tab stop";
    }
}

// Tries three ways in: a Focus call, which reports refusal by returning false; a focus report from
// the page, which has already happened there and must be undone; and a pointer press.
TEST_F(ModalLayersTest, NothingOutsideTheLayerTakesTheFocusByCallPageOrPress) {
    Open(*dialog);
    Open(*popup);
    ASSERT_EQ(Focused(), "popupOk");
    EXPECT_FALSE(line->Focus());
    EXPECT_FALSE(title->Focus()) << "the dialog lies under the popup";
    app.GetHost().OnFocusChanged(dialogList->Id()); // the page focused the list beside the popup
    app.RunPending();
    EXPECT_EQ(Focused(), "popupOk");
    const RenderBatch& batch = app.Backend().LastBatch();
    // The toolkit's own focus never left popupOk, so checking it is not enough: the page's focus
    // did move, and a Focus operation for node 0 has to be sent to take it away from the list.
    EXPECT_TRUE(std::any_of(batch.begin(), batch.end(), [](const RenderOp& op) {
        return op.Code == OpCode::Focus && op.Node == 0;
    })) << "the page is told to give the focus back to the surface";

    // Five units in from the list's corner is well inside it and far left of the popup's edge at
    // 200.
    const Rect list = app.BoundsOf("dialogList");
    const Point onList{list.X + 5, list.Y + 5};
    app.MouseMove(onList);
    EXPECT_EQ(app.GetHost().NativeUnderPointer(), 0u) << "the list beside the popup takes no press";
    app.Click(onList);
    EXPECT_EQ(Focused(), "popupOk");

    // The same point is tried again with the popup gone. That it now hits the list and focuses it
    // shows that the zero above came from the layer and not from a badly chosen point.
    Close(*popup);
    app.MouseMove(onList);
    EXPECT_EQ(app.GetHost().NativeUnderPointer(), dialogList->Id());
    app.Click(onList);
    EXPECT_EQ(Focused(), "dialogList");
}

TEST_F(ModalLayersTest, OnCloseTheFocusGoesBackWhereItWasBeforeTheLayerCame) {
    Open(*dialog);
    // Moves off title first. Otherwise a dialog that simply focused its first stop again after the
    // popup closed would look the same as one that restored the focus.
    app.Key(Keys::Tab);
    ASSERT_EQ(Focused(), "dialogList");
    Open(*popup);
    Close(*popup);
    EXPECT_EQ(Focused(), "dialogList");
    Close(*dialog);
    EXPECT_EQ(Focused(), "line");

    // Both at once, opened and closed in one turn: through the popup and the dialog to the line.
    dialog->SetVisibility(Visibility::Visible);
    popup->SetVisibility(Visibility::Visible);
    app.RunPending();
    EXPECT_EQ(Focused(), "popupOk");
    // The dialog is collapsed before the popup inside it, and no turn runs between. The popup's
    // place to return to lies in the dialog, which is going too, so the return has to carry on out
    // to the line.
    dialog->SetVisibility(Visibility::Collapsed);
    popup->SetVisibility(Visibility::Collapsed);
    app.RunPending();
    EXPECT_EQ(Focused(), "line");

    // A place to go back to that has gone: the nearest ancestor that takes the focus.
    Open(*dialog);
    // The line is the remembered place, and it leaves the tree while the dialog is still up. The
    // fixture's pointer keeps the object alive, so being alive must not be mistaken for being in
    // the tree.
    surface->Children().Remove(*line);
    Close(*dialog);
    EXPECT_EQ(Focused(), "surface");
}

TEST_F(ModalLayersTest, EnterAndEscapePressTheDefaultAndCancelButtonsAFocusedButtonOrListTakesItsOwn) {
    struct Case {
        const char* focus;
        int key;
        std::vector<std::string> clicks;
    };
    // The third row separates the two rules: Enter on a focused cancel presses cancel, although
    // the layer's default is ok. For the list, Enter belongs to the list and presses nothing,
    // while Escape passes on to cancel.
    const Case cases[] = {
        {"title", Keys::Enter, {"ok"}},
        {"title", Keys::Escape, {"cancel"}},
        {"cancel", Keys::Enter, {"cancel"}},
        {"cancel", Keys::Space, {"cancel"}},
        {"ok", Keys::Escape, {"cancel"}},
        {"dialogList", Keys::Enter, {}},
        // A closed list has no use for Escape (an open one's keys stay in the page's drop-down).
        {"dialogList", Keys::Escape, {"cancel"}},
    };
    Open(*dialog);
    for (const Case& c : cases) {
        clicks.clear();
        // Stops the test if the focus is refused, since the key would then be judged against the
        // wrong element.
        ASSERT_TRUE(app.Find(c.focus).Focus()) << c.focus;
        app.Key(c.key);
        EXPECT_EQ(clicks, c.clicks) << c.focus << " " << c.key;
    }
    // Enter goes unhandled, as the false result shows: the layer does not turn to another button
    // when its default is disabled.
    ok->SetIsEnabled(false);
    clicks.clear();
    title->Focus();
    EXPECT_FALSE(app.Key(Keys::Enter));
    EXPECT_TRUE(clicks.empty()) << "a disabled default button is not pressed";
}

TEST_F(ModalLayersTest, AKeyPressedInTheLayerStaysInItReleasesOfEarlierKeysPassEverywhere) {
    std::vector<std::string> log;
    // The dialog is a descendant of the surface, so a key event that bubbled freely out of the
    // layer would be logged here.
    surface->KeyDown += [&](KeyEventArgs& e) { log.push_back("down " + std::to_string(e.Key)); };
    surface->KeyUp += [&](KeyEventArgs& e) { log.push_back("up " + std::to_string(e.Key)); };
    app.KeyDown(Keys::Shift); // held from before the dialog
    Open(*dialog);
    // Drops the "down 16" that Shift logged before the dialog came, leaving the log to show what
    // passes while the layer is up.
    log.clear();
    app.Key(Keys::A);
    EXPECT_TRUE(log.empty()) << "no key of the layer's reaches the page under it";
    app.KeyUp(Keys::Shift);
    EXPECT_EQ(log, (std::vector<std::string>{"up 16"})) << "so that nothing stays held under the layer";

    // The Escape that closes the dialog: its release comes after and goes nowhere.
    log.clear();
    // Added beside the fixture's own handler. Escape's press runs it and closes the dialog, so by
    // the time the release comes the line has the focus and the surface could hear it, yet the log
    // must stay empty.
    cancel->Click += [this] { dialog->SetVisibility(Visibility::Collapsed); };
    app.Key(Keys::Escape);
    EXPECT_FALSE(app.GetHost().ActiveModalLayer());
    EXPECT_EQ(Focused(), "line");
    EXPECT_TRUE(log.empty());
}

TEST_F(ModalLayersTest, AKeyTypedBeforeThePageFollowsTheFocusIsTypedWhereTheFocusIsNow) {
    auto& host = app.GetHost();
    line->SetText("look");
    app.RunPending();
    // The dialog comes within the key's own reconciling: the page's focus is still in the line.
    dialog->SetVisibility(Visibility::Visible);
    // True tells the page that the key has been dealt with. The host is called directly and no
    // turn is run, which keeps the page's focus behind the toolkit's for all three keys.
    EXPECT_TRUE(host.OnKeyDown('7', ModifierNone, "7")) << "left to the page it would type into the line";
    EXPECT_TRUE(host.OnKeyDown(Keys::Backspace, ModifierNone));
    EXPECT_TRUE(host.OnKeyDown('A', ModifierShift, "A"));
    // Just "A": the 7 was typed and then erased by Backspace. A Backspace that was swallowed
    // without effect would leave "7A".
    EXPECT_EQ(title->Text(), "A");
    EXPECT_EQ(line->Text(), "look");
    app.RunPending();
    // False hands the key back to the page, whose focus is now in the title. Typing it here too
    // would enter the letter twice.
    EXPECT_FALSE(host.OnKeyDown('B', ModifierShift, "B")) << "once the page's focus followed, the page types";
}

TEST_F(ModalLayersTest, TextTypedIntoABoxUnderTheLayerGoesToTheLayersFocus) {
    auto& host = app.GetHost();
    line->SetText("look");
    Open(*dialog);
    // The page's focus was still in the line when the window's input method committed the text.
    host.OnTextChanged(line->Id(), "look7");
    // The box reported "look7" where the toolkit holds "look"; the added "7" is what moves to the
    // title, and the line keeps its text.
    EXPECT_EQ(line->Text(), "look");
    EXPECT_EQ(title->Text(), "7");
    app.RunPending();
    const RenderBatch& batch = app.Backend().LastBatch();
    // The line's text did not change in the toolkit, but the page's box still shows "look7". The
    // value has to be sent even so, or the two would stay different.
    EXPECT_TRUE(std::any_of(batch.begin(), batch.end(), [this](const RenderOp& op) {
        return op.Code == OpCode::InputValue && op.Node == line->Id();
    })) << "the line's node is sent its own text again";
    EXPECT_EQ(app.Backend().FocusedNode(), title->Id());
}

TEST_F(ModalLayersTest, KeysTypedForTheFocusGoToATextBoxOfTheActiveLayerAlone) {
    auto& host = app.GetHost();
    std::vector<std::string> changes;
    const auto watch = host.ActiveModalLayerChanged.Connect(
        [&changes](Element* layer) { changes.push_back(layer ? layer->Name() : "none"); });
    struct Case {
        const char* focus;
        bool typed;
    };
    // The list and the button accept the focus but not text, so TypeKey returns false for them.
    // One X in the title after all three rows shows that nothing was redirected there.
    const Case cases[] = {{"title", true}, {"dialogList", false}, {"cancel", false}};
    Open(*dialog);
    for (const Case& c : cases) {
        ASSERT_TRUE(app.Find(c.focus).Focus()) << c.focus;
        EXPECT_EQ(host.TypeKey('X', "X"), c.typed) << c.focus;
    }
    EXPECT_EQ(title->Text(), "X");
    Open(*popup);
    Close(*popup);
    Close(*dialog);
    EXPECT_TRUE(host.TypeKey('Y', "Y")) << "with no layer up the line has the focus back";
    EXPECT_EQ(line->Text(), "Y");
    // Closing the popup announces the dialog again, since it becomes the active layer, and closing
    // the last layer announces null, recorded as "none".
    EXPECT_EQ(changes, (std::vector<std::string>{"dialog", "popup", "dialog", "none"}));
}

} // namespace

TEST(ModalLayers, TabBringsAStopInAScrolledListIntoView) {
    HeadlessApp app({300, 300});
    auto layer = std::make_shared<Grid>();
    auto viewer = std::make_shared<ScrollViewer>();
    viewer->SetHeight(100);
    viewer->SetVerticalAlignment(VerticalAlignment::Top);
    auto rows = std::make_shared<StackPanel>();
    // Ten rows of 30 make 300 units in a view of 100, so three whole rows fit and most stops need
    // scrolling.
    for (int i = 0; i < 10; ++i) {
        auto row = std::make_shared<Button>();
        row->SetHeight(30);
        rows->Children().Add(row);
    }
    viewer->SetContent(rows);
    layer->Children().Add(viewer);
    // A layer needs no default or cancel button to hold the Tab cycle.
    layer->SetModal(ModalLayer{});
    app.Show(layer);
    // Read once because the viewer stays put, whereas a row's bounds are read again at each stop
    // because scrolling moves them.
    const Rect view = HeadlessApp::SurfaceBounds(*viewer);
    // Checks come before the key. Stops 0 to 9 go down the list, the tenth Tab wraps to the first
    // row for check 10, and Shift+Tab wraps back to the last row for check 11, so both long jumps
    // are covered.
    for (int i = 0; i < 12; ++i) {
        const Rect row = HeadlessApp::SurfaceBounds(*app.GetHost().FocusedElement());
        EXPECT_GE(row.Y, view.Y - 0.5) << "stop " << i;
        EXPECT_LE(row.Y + row.Height, view.Y + view.Height + 0.5) << "stop " << i;
        app.Key(Keys::Tab, i < 10 ? ModifierNone : ModifierShift);
    }
}
