/*
 * Drives a Host over an in-memory backend whose clock moves only when told to. Input goes straight
 * to the host, and RunPending then alternates fetch answers and due turns until neither is left,
 * so callers see settled state; burst typing is the exception. The lookup and geometry helpers
 * read the host's element tree directly and run no turns, so after such a burst they need a
 * RunPending first.
 */
#include "HeadlessApp.h"

#include "toolkit/core/Button.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/core/TextBox.h"

#include <algorithm>
#include <stdexcept>

namespace toolkit::headless {

// Members are constructed in declaration order and host_ is built on backend_, so backend_ must
// stay declared first.
HeadlessApp::HeadlessApp(Size hostSize) : backend_(hostSize), host_(backend_) {}

void HeadlessApp::Show(ElementPtr root) {
    host_.SetRoot(std::move(root));
    RunPending();
}

void HeadlessApp::RunPending() {
    // Fetch answers run before the wake is checked, so what they change is there for the turn that
    // follows. The cap catches a turn that keeps asking to be woken at the current time, which
    // would otherwise loop forever.
    for (int i = 0;; ++i) {
        if (i > 100000) throw std::runtime_error("the dispatcher never becomes idle");
        const bool fetched = backend_.RunFetches();
        if (backend_.TakeDueWake())
            host_.RunTurn();
        else if (!fetched)
            return;
    }
}

void HeadlessApp::Advance(double ms) {
    const double target = backend_.Now() + ms;
    RunPending();
    // From 0, Advance(100) with wakes at 16 and 40 sets the clock to 16, runs the turns, then 40,
    // then 100. A wake past the target stays pending for a later call.
    while (const auto wake = backend_.PendingWake()) {
        if (*wake > target) break;
        backend_.SetNow(std::max(backend_.Now(), *wake));
        RunPending();
    }
    backend_.SetNow(target);
    // One turn at the target time, so animations show their values at exactly that time.
    host_.RunTurn();
    RunPending();
}

void HeadlessApp::MouseMove(Point p) {
    // The move carries the remembered button state, so after MissRelease it reports the button as
    // up.
    host_.OnMouseMove(p, leftDown_);
    RunPending();
}

void HeadlessApp::MouseDown(Point p) {
    leftDown_ = true;
    host_.OnMouseDown(p);
    RunPending();
}

void HeadlessApp::MouseUp(Point p) {
    leftDown_ = false;
    host_.OnMouseUp(p);
    RunPending();
}

void HeadlessApp::Click(Point p) {
    MouseMove(p);
    MouseDown(p);
    MouseUp(p);
}

void HeadlessApp::LoseCapture() {
    leftDown_ = false;
    host_.OnMouseCaptureLost();
    RunPending();
}

void HeadlessApp::MouseLeaveSurface() {
    host_.OnMouseLeaveSurface();
    RunPending();
}

void HeadlessApp::Wheel(Point p, double delta) {
    host_.OnMouseWheel(p, delta);
    RunPending();
}

bool HeadlessApp::KeyDown(int key, std::uint8_t modifiers) {
    const bool handled = host_.OnKeyDown(key, modifiers);
    RunPending();
    return handled;
}

bool HeadlessApp::KeyUp(int key, std::uint8_t modifiers) {
    const bool handled = host_.OnKeyUp(key, modifiers);
    RunPending();
    return handled;
}

bool HeadlessApp::Key(int key, std::uint8_t modifiers) {
    // The result is that of the key down alone; whether the key up was handled is dropped.
    const bool handled = KeyDown(key, modifiers);
    KeyUp(key, modifiers);
    return handled;
}

void HeadlessApp::TypeText(std::string_view text) {
    auto* box = dynamic_cast<TextBox*>(host_.FocusedElement());
    if (!box) throw std::logic_error("no text box has the focus");
    host_.OnTextChanged(box->Id(), std::string(text));
    RunPending();
}

namespace {

// The browser's key code of a typed character, with the text it types (none for Enter, Backspace).
KeyEventArgs KeyOf(char c) {
    if (c == '\n') return {Keys::Enter};
    if (c == '\b') return {Keys::Backspace};
    const std::string text(1, c);
    // Both cases of a letter share the upper-case key code: 'a' gives 'A' without a modifier and
    // text "a", 'A' the same code with Shift and text "A".
    if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', ModifierNone, false, nullptr, text};
    if (c >= 'A' && c <= 'Z') return {c, ModifierShift, false, nullptr, text};
    if ((c >= '0' && c <= '9') || c == ' ') return {c, ModifierNone, false, nullptr, text};
    return {0, ModifierNone, false, nullptr, text};
}

} // namespace

void HeadlessApp::TypeKeys(std::string_view keys, Pace pace) {
    // With Burst nothing runs here, not even after the last key, so the caller has to run the
    // pending turns.
    const auto settle = [&] {
        if (pace == Pace::Settled) RunPending();
    };
    for (const char c : keys) {
        const KeyEventArgs key = KeyOf(c);
        const bool handled = host_.OnKeyDown(key.Key, key.Modifiers, key.Text);
        // Focus is read after the key down, so a handler that moves it sends the character to the
        // newly focused box.
        auto* box = dynamic_cast<TextBox*>(host_.FocusedElement());
        if (!handled && box && !box->IsReadOnly()) {
            std::string text = box->Text();
            if (key.Key == Keys::Backspace && !text.empty()) text.pop_back();
            text += key.Text;
            // Enter, or Backspace in an empty box, leaves the text as it was and reports no
            // change.
            if (text != box->Text()) host_.OnTextChanged(box->Id(), std::move(text));
        }
        settle();
        host_.OnKeyUp(key.Key, key.Modifiers);
        settle();
    }
}

void HeadlessApp::Resize(Size s) {
    backend_.SetHostSize(s);
    host_.OnResize(s);
    RunPending();
}

Element& HeadlessApp::Find(std::string_view name) const {
    Element* e = host_.FindByName(name);
    if (!e) throw std::out_of_range("no element named " + std::string(name));
    return *e;
}

Rect HeadlessApp::SurfaceBounds(const Element& e) {
    // The box starts at 0,0 because local coordinates begin at the element's own corner. A 100 by
    // 20 box turned by 90 degrees gives bounds of 20 by 100.
    return e.LocalToSurface().TransformBounds({0, 0, e.LayoutRect().Width, e.LayoutRect().Height});
}

namespace {

Rect Intersection(const Rect& a, const Rect& b) {
    const double x = std::max(a.X, b.X), y = std::max(a.Y, b.Y);
    // Rects that don't meet give a width or height of zero, not a negative one, which Union then
    // treats as empty.
    return {x, y, std::max(0.0, std::min(a.Right(), b.Right()) - x),
            std::max(0.0, std::min(a.Bottom(), b.Bottom()) - y)};
}

Rect Union(const Rect& a, const Rect& b) {
    // An empty rect is skipped; otherwise the zero rect of a hidden child would stretch the result
    // to the surface origin.
    if (a.Width <= 0 || a.Height <= 0) return b;
    if (b.Width <= 0 || b.Height <= 0) return a;
    const double x = std::min(a.X, b.X), y = std::min(a.Y, b.Y);
    return {x, y, std::max(a.Right(), b.Right()) - x, std::max(a.Bottom(), b.Bottom()) - y};
}

// The surface rect that `e`'s own clip leaves drawn (the whole surface when it has none).
Rect ClipOf(const Element& e) {
    constexpr double Huge = 1e9;
    Rect local{-Huge, -Huge, 2 * Huge, 2 * Huge};
    // An explicit clip takes the place of clipping to the box; the two are not combined.
    if (e.Clip())
        local = e.Clip()->Bounds();
    else if (e.ClipsToBounds())
        local = {0, 0, e.LayoutRect().Width, e.LayoutRect().Height};
    else
        return local;
    return e.LocalToSurface().TransformBounds(local);
}

Rect DrawnWithin(const Element& e, const Rect& clip) {
    if (!e.IsVisible()) return {};
    const Rect cut = Intersection(clip, ClipOf(e));
    Rect drawn = Intersection(HeadlessApp::SurfaceBounds(e), cut);
    // A child may draw outside its parent's box, so it is cut by the clips gathered so far and not
    // by that box. With a clipping parent at 0 to 100, a child at 80 to 130 counts as 80 to 100.
    for (std::size_t i = 0, n = e.VisualChildCount(); i < n; ++i)
        if (const Element* child = e.VisualChild(i)) drawn = Union(drawn, DrawnWithin(*child, cut));
    return drawn;
}

} // namespace

Rect HeadlessApp::DrawnBounds(const Element& e) {
    Rect clip = ClipOf(e);
    // DrawnWithin only looks downwards, so the ancestors' clips and visibility are settled here
    // first.
    for (const Element* a = e.Parent(); a; a = a->Parent()) {
        if (!a->IsVisible()) return {};
        clip = Intersection(clip, ClipOf(*a));
    }
    return DrawnWithin(e, clip);
}

Rect HeadlessApp::BoundsOf(std::string_view name) const {
    return SurfaceBounds(Find(name));
}

bool HeadlessApp::IsShown(std::string_view name) const {
    for (const Element* e = &Find(name); e; e = e->Parent())
        if (!e->IsVisible()) return false;
    return true;
}

std::string HeadlessApp::TextOf(std::string_view name) const {
    Element& e = Find(name);
    if (const auto* t = e.As<TextBlock>()) return t->Text();
    if (const auto* b = e.As<TextBox>()) return b->Text();
    // A button without a caption block falls through to the exception.
    if (const auto* b = e.As<Button>())
        if (b->CaptionBlock()) return b->CaptionBlock()->Text();
    throw std::invalid_argument("element " + std::string(name) + " has no text");
}

} // namespace toolkit::headless
