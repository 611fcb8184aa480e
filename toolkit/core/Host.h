#pragma once

// The one user-interface host of the application: it shows a root element through a backend and owns
// the dispatcher queue, timers, storyboards, layout, hit testing, mouse and key routing, focus and
// capture. The newest Host is the current one (Host::Current()) while it lives; the static facades
// (Dispatcher, timers, storyboards) use it.
//
// A turn (RunTurn, called by the backend when a requested wake-up comes) runs, in this order: due
// timers, storyboards, the queued steps that were queued before the turn began (first in, first out),
// the layout pass with SizeChanged and Loaded, and then sends one batch of what changed to the
// backend (or holds it for one drawing after the backend's other turns of the same task: TurnEnd).
// Steps queued during a turn run in the next one. A step, tick or handler that throws goes to
// UnhandledException; if no handler marks it handled it is logged, and the turn goes on.

#include "Backend.h"
#include "Element.h"
#include "ModalLayers.h"
#include "ResourceDictionary.h"
#include "TimerSchedule.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace toolkit {

struct UnhandledExceptionEventArgs {
    std::exception_ptr Exception;
    std::string Message;
    bool Handled = false;
};

class Host {
public:
    explicit Host(Backend& backend);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    // Throws std::logic_error when no host exists.
    static Host& Current();
    static Host* TryCurrent();

    Backend& GetBackend() { return backend_; }
    const TextMetrics& Metrics() const { return backend_; }
    double Now() const { return backend_.Now(); }

    void SetRoot(ElementPtr root);
    Element* Root() const { return root_.get(); }
    ResourceDictionary& Resources() { return resources_; }

    // Dispatcher.
    void BeginInvoke(std::function<void()> step);
    std::size_t PendingSteps() const { return queue_.size(); }
    Event<UnhandledExceptionEventArgs&> UnhandledException;
    // Routes the current exception (inside a catch block) to UnhandledException.
    void ReportException(std::exception_ptr e);
    // Runs f; what it throws goes to UnhandledException, and the caller goes on.
    template <class F> void Guarded(F&& f) {
        try {
            f();
        } catch (...) {
            ReportException(std::current_exception());
        }
    }
    // How a turn ends: it sends its batch (Draw), or leaves what it changed for DrawHeldTurns, which
    // the backend calls once the other turns it runs in the same task are done (Hold): the page would
    // show none of the turns between, and what several of them change goes over once.
    enum class TurnEnd { Draw, Hold };
    void RunTurn(TurnEnd end = TurnEnd::Draw);
    void DrawHeldTurns();

    // Layout now (also part of every turn), and the render batch now.
    void UpdateLayout();
    void Flush();

    // Input from the backend; positions are in surface px.
    void OnMouseMove(Point p, bool leftButton);
    void OnMouseDown(Point p);
    void OnMouseUp(Point p);
    void OnMouseLeaveSurface();
    // The page lost the pointer while a press may be held (the window lost the focus, the browser
    // cancelled the pointer or took its capture): the captor loses the capture without a release.
    void OnMouseCaptureLost();
    void OnMouseWheel(Point p, double delta);
    // Return whether a handler marked the key handled (the page then suppresses its default). While a
    // modal layer is on view the keys stay in it (ModalLayers.h), and Tab moves the focus within it.
    // `text` is what the key down types if its default is left to the page (KeyEventArgs::Text).
    bool OnKeyDown(int key, std::uint8_t modifiers, std::string text = {});
    bool OnKeyUp(int key, std::uint8_t modifiers);
    void OnTextChanged(NodeId node, std::string text);
    // node 0 = focus left the page's inputs.
    void OnFocusChanged(NodeId node);
    void OnSelectionChanged(NodeId node, int index);
    void OnResize(Size hostSize);
    Event<Size> Resized;

    // Hit testing: the topmost element that takes the mouse at a surface point.
    Element* HitTest(Point surface) const;
    Element* FocusedElement() const { return focused_.lock().get(); }
    // The modal layer that holds the focus and the keys now, or nullptr: the one answer to whether a
    // dialog is up.
    Element* ActiveModalLayer() const { return modals_.Active(*this); }
    // Raised when the active modal layer changes (one comes, goes, or another comes over it), at the
    // reconciling that sees it.
    Event<Element*> ActiveModalLayerChanged;
    // A key typed for whatever has the focus, that no node of the page took (typed ahead of a dialog):
    // the focused element takes it as typed if it can (Element::TypeKey). Whether it did.
    bool TypeKey(int key, std::string_view text);
    Element* MouseCaptor() const { return captor_.lock().get(); }
    // The native control (text box or list) that is the topmost element under the pointer at its
    // last move or press, 0 when another element is: the page lets that control alone take the
    // browser's pointer, so that nothing drawn over a control passes a press on to it.
    NodeId NativeUnderPointer() const { return nativeUnderPointer_; }
    Element* FindByName(std::string_view name) const;

    // Page services.
    void Log(std::string_view line) { backend_.Log(line); }
    void ShowMessage(std::string_view text) { backend_.Alert(text); }
    void ToggleFullScreen() { backend_.ToggleFullScreen(); }
    bool IsDebuggerAttached() const { return backend_.IsDebuggerAttached(); }
    Size HostSize() const { return backend_.HostSize(); }
    void FocusHost() { backend_.FocusHost(); }
    void PreloadImage(std::string_view url) { backend_.PreloadImage(url); }

    // The started timers and begun storyboards.
    TimerSchedule& Schedule() { return schedule_; }
    // Asks the backend for a wake when the next timer or storyboard is due; within a turn the turn's
    // end does that.
    void WakeWhenDue();
    // Started timers and begun storyboards not yet completed or stopped (for tests of their owners).
    std::size_t RunningTimers() const { return schedule_.TimerCount(); }
    std::size_t RunningStoryboards() const { return schedule_.StoryboardCount(); }

    // How often storyboards are advanced while one runs (ms).
    double AnimationFrameInterval() const { return schedule_.FrameInterval(); }
    void SetAnimationFrameInterval(double ms) { schedule_.SetFrameInterval(ms); }

    // The tree's bookkeeping, called by its elements alone: node ids, the render queue, joining and
    // leaving the tree, layout, capture, focus and the cursor.
    NodeId NextId(ElementKey) { return ++lastId_; }
    // Returns the element's slot in the render queue.
    std::size_t MarkDirty(Element& e, ElementKey);
    void ElementAttached(Element& e, ElementKey);
    // An element of the tree became a modal layer.
    void ModalLayerJoined(Element& e, ElementKey);
    void ElementDetached(Element& e, ElementKey);
    // Before `subtree` leaves `parent`: a focus inside it passes to the nearest ancestor that can
    // take it, so keys go on bubbling through the surface's handlers instead of stopping at the root.
    void SubtreeLeaving(Element& subtree, Element& parent, ElementKey);
    void ElementDestroyed(Element& e, ElementKey);
    void ForgetNode(Element& e, ElementKey) { ForgetNode(e); }
    void LayoutInvalidated(ElementKey) { LayoutInvalidated(); }
    void SizeChangedPending(Element& e, ElementKey);
    // The pointer leaves what leaves the tree: the hovered elements of a subtree being detached,
    // innermost first, taken before it goes and given their MouseLeave once it has gone.
    std::vector<std::shared_ptr<Element>> HoveredWithin(const Element& subtree, ElementKey) const;
    void RaiseLeave(const std::vector<std::shared_ptr<Element>>& left, ElementKey);
    bool Capture(Element& e, ElementKey);
    void ReleaseCapture(Element& e, ElementKey) { ReleaseCapture(e); }
    bool SetFocus(Element* e, ElementKey) { return SetFocus(e); }
    void CursorChanged(ElementKey) { UpdateCursor(nullptr); }

private:
    void ForgetNode(Element& e);
    void ForgetDisplacedFocus();
    void RestoreDisplacedFocus();
    enum class FocusEvents : std::uint8_t { Raise, Withhold };
    // The one writer of the focus: records it, has the page's focus follow at the next flush, and
    // raises LostFocus on the element that had it and GotFocus on the new one (unless withheld).
    void WriteFocus(Element* to, FocusEvents events);
    void RaiseFocusEvents(Element* lost, Element* got);
    void LayoutInvalidated() {
        layoutDirty_ = true;
        RequestTurn();
    }
    void LayoutBeforeInput();
    void ReleaseCapture(Element& e);
    bool SetFocus(Element* e);
    // Brings the modal layers up to date with what is on view, moving the focus into the active one
    // or back where it was before a closed one came.
    void SyncModalLayers();
    // Tab, Enter and Escape that nothing in the active layer took.
    bool LayerKey(Element& layer, int key, std::uint8_t modifiers);

    void RequestTurn();
    void ScheduleWake(TurnEnd end = TurnEnd::Draw);
    void RunSteps();
    void RaiseLayoutEvents();

    // Raises the event on target and then on each ancestor until a handler marks it handled; with a
    // `last`, not beyond that one.
    template <class Args>
    void Route(Element* target, Event<Args&> Element::*event, Args& args, const Element* last = nullptr);
    // Where a key goes: the focused element, or with none (or one the active layer does not admit) the
    // active layer or the root.
    Element* KeyTarget(Element* layer) const;
    NodeId AdmittedNative(Element* hit) const;
    void UpdateHover(Element* hit, const MouseEventArgs& args);
    // The hovered elements still alive.
    std::vector<Element*> Hovered() const;
    void UpdateCursor(Element* hit);
    Element* HitTestIn(Element& e, Point parentPoint) const;
    Element* ElementByNode(NodeId node) const;

    Backend& backend_;
    Host* previous_ = nullptr;
    ElementPtr root_;
    ResourceDictionary resources_;

    std::deque<std::function<void()>> queue_;
    TimerSchedule schedule_{*this};

    NodeId lastId_ = 0;
    // The render queue; an element that leaves the tree leaves an empty slot behind.
    std::vector<Element*> dirty_;
    std::vector<NodeId> destroyed_;
    std::vector<std::pair<NodeId, std::weak_ptr<Element>>> detached_;
    std::vector<Element*> sizeChanged_;
    std::vector<std::weak_ptr<Element>> loaded_;
    bool layoutDirty_ = true;
    bool inTurn_ = false;
    bool turnRequested_ = false;
    bool inLayout_ = false;

    std::weak_ptr<Element> focused_;
    // The element a subtree leaving this turn took the focus from, and where the focus went: put back
    // in the same turn (a move), it has the focus again as if it had never left; else the focus
    // events withheld at the leaving are raised then.
    std::weak_ptr<Element> displaced_;
    std::weak_ptr<Element> displacedTo_;
    std::weak_ptr<Element> captor_;
    std::weak_ptr<Element> activeLayer_;
    // Innermost first.
    std::vector<std::weak_ptr<Element>> hovered_;
    // The tree's text boxes and lists by their nodes: the page names the nodes of its edits and focus
    // moves, and no other element takes an edit or the page's focus.
    std::unordered_map<NodeId, Element*> byNode_;
    Point lastMouse_;
    NodeId nativeUnderPointer_ = 0;
    bool lastLeftButton_ = false;
    bool mouseInside_ = false;
    Cursor cursor_ = Cursor::Unset;
    bool cursorSent_ = false;
    bool focusOpPending_ = false;
    ModalLayers modals_;
    bool syncingModals_ = false;
};

} // namespace toolkit
