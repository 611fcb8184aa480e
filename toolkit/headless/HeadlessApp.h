#pragma once

// A headless backend and its Host together, with the helpers tests use: advance the virtual clock
// (running every turn, timer and storyboard frame that falls due), inject mouse and keys, and find
// elements by Name with their laid-out rectangles and text.

#include "toolkit/core/Host.h"
#include "toolkit/headless/HeadlessBackend.h"

#include <string_view>

namespace toolkit::headless {

class HeadlessApp {
public:
    explicit HeadlessApp(Size hostSize = {1024, 768});

    Host& GetHost() { return host_; }
    HeadlessBackend& Backend() { return backend_; }
    double Now() const { return backend_.Now(); }

    // Sets the root and runs the turns that are due (layout, Loaded, first batch).
    void Show(ElementPtr root);
    // Runs every turn due now (queued steps, layout, render), until nothing is due.
    void RunPending();
    // Moves the virtual clock forward by `ms`, running each turn at its due time.
    void Advance(double ms);

    // Input (each runs the pending turns afterwards). Positions are surface px.
    void MouseMove(Point p);
    void MouseDown(Point p);
    void MouseUp(Point p);
    void Click(Point p);
    void MouseLeaveSurface();
    // The page loses the pointer while the button is down (the window lost the focus).
    void LoseCapture();
    // The button comes up where the page never sees it: the next move comes without it.
    void MissRelease() { leftDown_ = false; }
    void Wheel(Point p, double delta);
    bool KeyDown(int key, std::uint8_t modifiers = ModifierNone);
    bool KeyUp(int key, std::uint8_t modifiers = ModifierNone);
    // Key down + up.
    bool Key(int key, std::uint8_t modifiers = ModifierNone);
    // The user edits the focused text box so that it holds `text`.
    void TypeText(std::string_view text);
    // How the page takes a run of keys: each key's turns run before the next key comes (Settled), or
    // no turn runs until every key is in (Burst), as on a slow page where the keys queue up first.
    enum class Pace { Settled, Burst };
    // Types the keys one at a time as a reader does: "\n" is Enter, "\b" Backspace, a capital comes
    // with Shift. A key down left unhandled types its character into the focused text box, at its
    // end, as the browser would.
    void TypeKeys(std::string_view keys, Pace pace = Pace::Settled);
    void Resize(Size s);

    // Lookup by Name in the shown tree (throws std::out_of_range when absent).
    Element& Find(std::string_view name) const;
    template <class T> T& Find(std::string_view name) const { return dynamic_cast<T&>(Find(name)); }
    // The element's laid-out box in surface px (the bounds of its transformed box).
    Rect BoundsOf(std::string_view name) const;
    static Rect SurfaceBounds(const Element& e);
    // What the element's shown subtree draws, in surface px: the union of the boxes of its shown
    // elements, each cut by its own clip and those of its ancestors (a zero rect when nothing shows).
    static Rect DrawnBounds(const Element& e);
    // Visible = it and all its ancestors are visible.
    bool IsShown(std::string_view name) const;
    // The text of a TextBlock or TextBox, or of a button's caption.
    std::string TextOf(std::string_view name) const;

private:
    HeadlessBackend backend_;
    Host host_;
    bool leftDown_ = false;
};

} // namespace toolkit::headless
