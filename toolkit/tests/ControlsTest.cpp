/*
 * Drives real controls through a HeadlessApp and checks what they hold, which events they raise
 * and what reaches the backend. The control tests build a small tree, show it, feed it pointer
 * input or a host notification, and then read the control, the mirrored nodes or the recorded
 * calls. A change made after Show is rendered in a later turn, so tests that inspect its rendering
 * call RunPending first. The last test builds no tree and asks the platform services directly,
 * then reads the recordings back on the test side of the backend.
 */
#include "toolkit/core/Button.h"
#include "toolkit/core/ComboBox.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/HyperlinkButton.h"
#include "toolkit/core/RadioButton.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/ResourceDictionary.h"
#include "toolkit/core/Slider.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/Style.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <optional>

using namespace toolkit;
using headless::HeadlessApp;

namespace {

// The fixed size and the top left alignment pin an element shown as the root to the surface's
// origin, so surface points are also its local points. Placed<Button>(100, 30) covers x 0 to 100
// and y 0 to 30: 10, 10 hits it and 200, 200 misses.
template <class T> std::shared_ptr<T> Placed(double w, double h) {
    auto e = std::make_shared<T>();
    e->SetWidth(w);
    e->SetHeight(h);
    e->SetHorizontalAlignment(HorizontalAlignment::Left);
    e->SetVerticalAlignment(VerticalAlignment::Top);
    return e;
}

} // namespace

TEST(Style, ResourcesByKeyAndVisualStatesOfADialogButton) {
    HeadlessApp app({300, 300});
    ResourceDictionary& resources = app.GetHost().Resources();
    const BrushPtr parchment = SolidBrush(Color::FromUInt(0xFFF1D9C1));
    const BrushPtr hover = SolidBrush(Color::FromUInt(0xFFC59662));
    auto style = std::make_shared<Style>();
    // The setters and the states hold the brushes by reference, so the style may be applied only
    // while this test's locals live.
    style->Setters = [&](Element& e) { e.As<Control>()->SetBackground(parchment); };
    style->States["Normal"] = [&](Control& c) { c.SetBackground(parchment); };
    style->States["MouseOver"] = [&](Control& c) { c.SetBackground(hover); };
    style->States["Pressed"] = [&](Control& c) { c.SetOpacity(0.9); };
    style->States["Disabled"] = [&](Control& c) { c.SetOpacity(0.55); };
    resources.Add("DialogButtonStyle", StylePtr(style));
    EXPECT_TRUE(resources.Contains("DialogButtonStyle"));
    // A key holding another type gives null from Find, while a key that is not there makes Get
    // throw.
    EXPECT_EQ(resources.Find<BrushPtr>("DialogButtonStyle"), nullptr); // another type
    EXPECT_THROW(resources.Get<StylePtr>("Missing"), std::out_of_range);

    auto button = Placed<Button>(100, 30);
    button->SetStyle(resources.Get<StylePtr>("DialogButtonStyle"));
    app.Show(button);
    EXPECT_EQ(button->Background(), parchment);
    EXPECT_EQ(button->CurrentState(), "Normal");
    app.MouseMove({10, 10});
    EXPECT_EQ(button->CurrentState(), "MouseOver");
    EXPECT_EQ(button->Background(), hover);
    app.MouseDown({10, 10});
    EXPECT_EQ(button->CurrentState(), "Pressed");
    // The pointer is still over the button at the release, so the state falls back to MouseOver
    // and not to Normal.
    app.MouseUp({10, 10});
    EXPECT_EQ(button->CurrentState(), "MouseOver");
    app.MouseMove({200, 200});
    EXPECT_EQ(button->Background(), parchment);
    button->SetIsEnabled(false);
    EXPECT_EQ(button->CurrentState(), "Disabled");
    EXPECT_DOUBLE_EQ(button->Opacity(), 0.55);
    // The button is still disabled here, yet a state named directly is entered; the result only
    // tells whether the name is known, and the style defines no "Unknown".
    EXPECT_TRUE(VisualStateManager::GoToState(*button, "Normal"));
    EXPECT_FALSE(VisualStateManager::GoToState(*button, "Unknown"));
}

TEST(Controls, AButtonsRingLiesJustInsideItsBorderOverTheContentAndTakesNoMouse) {
    HeadlessApp app({300, 300});
    auto button = Placed<Button>(100, 30);
    button->SetCaption("OK");
    button->SetBorderThickness(Thickness{1, 1, 1, 1});
    button->SetCornerRadius(3);
    int clicks = 0;
    button->Click += [&] { ++clicks; };
    app.Show(button);
    EXPECT_EQ(button->VisualChildCount(), 1u) << "no ring until a style asks for one";

    const BrushPtr blue = SolidBrush(Color::FromUInt(0xFF6DBDD1));
    button->SetRing(blue);
    // The ring is set after Show, so a turn has to run before the rectangle has its layout and its
    // node.
    app.RunPending();
    ASSERT_EQ(button->VisualChildCount(), 2u);
    const auto* ring = button->VisualChild(1)->As<Rectangle>();
    ASSERT_NE(ring, nullptr) << "drawn after the caption, so over it";
    // The ring is inset by the border of 1 on each side: 100 - 2 = 98 wide and 30 - 2 = 28 high,
    // and its corner radius shrinks likewise from 3 to 2.
    EXPECT_EQ(ring->LayoutRect(), (Rect{1, 1, 98, 28}));
    EXPECT_EQ(ring->RadiusX(), 2);
    EXPECT_EQ(ring->Stroke(), blue);
    EXPECT_EQ(ring->StrokeThickness(), 1);
    const auto* node = app.Backend().FindNode(ring->Id());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Kind, NodeKind::Rect);
    EXPECT_EQ(node->Parent, button->Id());
    // Point 2, 2 lies within the ring's bounds, which start at 1, 1, so this click has to get past
    // the rectangle lying on top.
    app.Click({2, 2});
    EXPECT_EQ(clicks, 1) << "a press on the ring is a press on the button";
    // Clearing the ring takes the stroke away but leaves the rectangle in place, so the pointer
    // taken above can still be read.
    button->SetRing(nullptr);
    EXPECT_EQ(ring->Stroke(), nullptr);
}

TEST(Controls, HyperlinkButtonOpensItsAddress) {
    HeadlessApp app({300, 300});
    auto link = Placed<HyperlinkButton>(120, 20);
    link->SetCaption("Visit");
    link->SetNavigateUri("https://example.org/vellamore");
    int entered = 0, left = 0;
    link->MouseEnter += [&](MouseEventArgs&) { ++entered; };
    link->MouseLeave += [&](MouseEventArgs&) { ++left; };
    app.Show(link);
    // No move comes before this click, yet one enter is counted: the click itself brings the
    // pointer over the link. The move after it gives the one leave.
    app.Click({5, 5});
    app.MouseMove({250, 250});
    ASSERT_EQ(app.Backend().Navigations().size(), 1u);
    EXPECT_EQ(app.Backend().Navigations()[0].Url, "https://example.org/vellamore");
    // The link was given no target, so this is the one it uses by default.
    EXPECT_EQ(app.Backend().Navigations()[0].Target, "_blank");
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

TEST(Controls, ComboBoxItemsWithHiddenValuesAndNoSelection) {
    HeadlessApp app({300, 300});
    auto combo = Placed<ComboBox>(150, 24);
    combo->AddItem("Georgia", "georgia");
    combo->AddItem("Verdana", "verdana");
    int changes = 0;
    combo->SelectionChanged += [&] { ++changes; };
    app.Show(combo);
    EXPECT_EQ(combo->SelectedIndex(), -1);
    EXPECT_EQ(combo->SelectedItem(), nullptr);
    combo->SetSelectedIndex(1);
    EXPECT_EQ(combo->SelectedItem()->Value, "verdana");
    // With two items, index 7 is out of range: it clears the selection instead of being clamped to
    // the last item, and that counts as a change.
    combo->SetSelectedIndex(7);
    EXPECT_EQ(combo->SelectedIndex(), -1);
    app.GetHost().OnSelectionChanged(combo->Id(), 0); // the user picks in the page
    EXPECT_EQ(combo->SelectedItem()->Text, "Georgia");
    // The three changes are -1 to 1, 1 to -1 and -1 to 0; a pick reported by the page raises the
    // event just as a call does.
    EXPECT_EQ(changes, 3);
}

// The backend draws a list's text in the font its box was measured for (an engine's own control font
// is another, and one engine set it lower than the box holds), and follows a change of it.
TEST(Controls, AComboBoxTellsTheBackendTheFontItsBoxWasMeasuredFor) {
    HeadlessApp app({300, 300});
    auto combo = Placed<ComboBox>(150, 24);
    combo->AddItem("Georgia", "georgia");
    // Gives the font of the last input operation for this box in the latest batch, or nothing if
    // that batch has none, so a font that was not sent again cannot pass for a new one.
    const auto sentFont = [&]() -> std::optional<Font> {
        std::optional<Font> font;
        for (const RenderOp& op : app.Backend().LastBatch())
            if (op.Code == OpCode::TextInput && op.Node == combo->Id())
                font = std::get<TextInputArgs>(op.Value).InputFont;
        return font;
    };
    app.Show(combo);
    EXPECT_EQ(sentFont(), combo->Font());
    const Font verdana{"Verdana", 14, true, false};
    combo->SetFont(verdana);
    // Until this turn has run, the last batch is still the one from Show, with the old font.
    app.RunPending();
    EXPECT_EQ(sentFont(), verdana);
}

TEST(Controls, RadioButtonsOfAGroupUncheckEachOther) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<StackPanel>();
    std::vector<std::shared_ptr<RadioButton>> buttons;
    for (const char* caption : {"Yes", "No", "Maybe"}) {
        auto r = std::make_shared<RadioButton>();
        r->SetGroupName("answer");
        r->SetCaption(caption);
        // Heights of 20 stack the three at y 0, 20 and 40, so a click at y 25 hits "No" and one at
        // y 45 hits "Maybe".
        r->SetHeight(20);
        root->Children().Add(r);
        buttons.push_back(r);
    }
    // A checked button of another group under the same parent shows that the group name, and not
    // the parent, decides who gets unchecked.
    auto other = std::make_shared<RadioButton>();
    other->SetGroupName("other");
    other->SetIsChecked(true);
    root->Children().Add(other);
    app.Show(root);
    app.Click({5, 25});
    EXPECT_TRUE(buttons[1]->IsChecked());
    app.Click({5, 45});
    EXPECT_FALSE(buttons[1]->IsChecked());
    EXPECT_TRUE(buttons[2]->IsChecked());
    EXPECT_TRUE(other->IsChecked());
    app.Click({5, 45});
    EXPECT_TRUE(buttons[2]->IsChecked()); // clicking a checked one keeps it checked
}

TEST(Controls, VerticalSliderDragsItsValueWithCapture) {
    HeadlessApp app({300, 300});
    auto slider = Placed<Slider>(20, 265);
    slider->SetOrientation(Orientation::Vertical);
    slider->SetRange(0, 255);
    slider->SetBackground(SolidBrush(Colors::Black));
    slider->SetToolTip("Hue");
    std::vector<double> values;
    slider->ValueChanged += [&](double, double v) { values.push_back(v); };
    app.Show(slider);
    app.MouseDown({10, 5}); // the top is the maximum
    EXPECT_DOUBLE_EQ(slider->Value(), 255);
    // The slider is 265 high, so y 132.5 is its middle and gives half of 255. The x of 100 is far
    // outside its width of 20; the capture taken at the press keeps the moves coming.
    app.MouseMove({100, 5 + 127.5}); // outside the slider, still dragging
    EXPECT_DOUBLE_EQ(slider->Value(), 127.5);
    // A position far below the end is held at the minimum of the range.
    app.MouseMove({100, 900});
    EXPECT_DOUBLE_EQ(slider->Value(), 0);
    app.MouseUp({100, 900});
    app.MouseMove({10, 5});
    EXPECT_DOUBLE_EQ(slider->Value(), 0); // released: moves no longer drag
    // One entry for each real change: neither the release nor the move after it adds a value.
    EXPECT_EQ(values, (std::vector<double>{255, 127.5, 0}));
    bool tooltip = false;
    for (const RenderOp& op : app.Backend().LastBatch())
        if (op.Code == OpCode::Tooltip) tooltip = true;
    EXPECT_FALSE(tooltip); // only sent once, with the first batch
}

TEST(Platform, HeadlessServicesRecordWhatThePlayerAsks) {
    HeadlessApp app;
    Host& host = app.GetHost();
    // This is the plain Backend interface that the toolkit itself uses; app.Backend() gives the
    // same services with the recordings and switches for tests.
    auto& backend = host.GetBackend();
    const std::string key = "VEA_Saves/one.lvt", value = "data";
    backend.RunScript("localStorage.setItem($0, $1)", std::vector<std::string>{key, value});
    EXPECT_EQ(backend.RunScript("localStorage.getItem($0)", std::vector<std::string>{key}), value);
    // Script results come back as text, so the count is "1" and not a number; a missing key or an
    // index past the end gives no value.
    EXPECT_EQ(backend.RunScript("localStorage.length", {}), "1");
    EXPECT_EQ(backend.RunScript("localStorage.key($0)", std::vector<std::string>{"0"}), key);
    EXPECT_EQ(backend.RunScript("localStorage.key($0)", std::vector<std::string>{"1"}), std::nullopt);
    backend.RunScript("localStorage.removeItem($0)", std::vector<std::string>{key});
    EXPECT_EQ(backend.RunScript("localStorage.getItem($0)", std::vector<std::string>{key}), std::nullopt);
    app.Backend().SetStorageAvailable(false);
    // With storage switched off the snippet throws, so callers have to catch it rather than test
    // for an empty result. A snippet that has nothing to do with storage throws too.
    EXPECT_THROW(backend.RunScript("localStorage.setItem('__test__', '1')", {}), std::runtime_error);
    EXPECT_THROW(backend.RunScript("document.title", {}), std::runtime_error);

    host.Log("[VEA] hello");
    // A message shown by the host ends up among the backend's alerts, apart from the console
    // lines.
    host.ShowMessage("Error splitting fontdef - {x}");
    host.ToggleFullScreen();
    backend.CallWindowFunction("quitStory");
    EXPECT_EQ(app.Backend().Console(), (std::vector<std::string>{"[VEA] hello"}));
    EXPECT_EQ(app.Backend().Alerts(), (std::vector<std::string>{"Error splitting fontdef - {x}"}));
    EXPECT_EQ(app.Backend().FullScreenToggles(), 1);
    EXPECT_EQ(app.Backend().WindowCalls(), (std::vector<std::string>{"quitStory"}));
    EXPECT_FALSE(host.IsDebuggerAttached());
    EXPECT_EQ(backend.PlatformText(), "Headless");
}
