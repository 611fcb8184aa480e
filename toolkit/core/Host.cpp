#include "Host.h"

#include "Button.h"
#include "DispatcherTimer.h"
#include "KeyCodes.h"
#include "Storyboard.h"

#include <algorithm>
#include <stdexcept>

namespace toolkit {

namespace {

Host*& CurrentHost() {
    static Host* current = nullptr;
    return current;
}

// Keeps an element alive while its handlers run (they may remove it from the tree).
std::shared_ptr<Element> Keep(Element* e) {
    return e ? e->weak_from_this().lock() : nullptr;
}

// Text boxes and lists are the page's own controls: they keep the focus and take the pointer natively.
bool IsNative(const Element* e) {
    return e && (e->Kind() == NodeKind::TextInput || e->Kind() == NodeKind::Select);
}

NodeId NativeNode(const Element* hit) {
    return IsNative(hit) && hit->HasNode() ? hit->Id() : 0;
}

// An element remembered weakly that has died since (not one never remembered).
bool Died(const std::weak_ptr<Element>& e) {
    return e.expired() &&
           (e.owner_before(std::weak_ptr<Element>{}) || std::weak_ptr<Element>{}.owner_before(e));
}

std::weak_ptr<Element> WeakOf(Element* e) {
    return e ? e->weak_from_this() : std::weak_ptr<Element>{};
}

template <class T> void EraseValue(std::vector<T>& v, const T& value) {
    std::erase(v, value);
}

// Holds a flag up while a scope runs, and lowers it however the scope is left.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    ~FlagScope() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

Host::Host(Backend& backend) : backend_(backend), previous_(CurrentHost()) {
    CurrentHost() = this;
}

Host::~Host() {
    // The whole surface goes: nothing is left to tell that the pointer left it.
    hovered_.clear();
    if (root_) {
        root_->DetachAsRoot(HostKey{});
        root_.reset();
    }
    if (CurrentHost() == this) CurrentHost() = previous_;
}

Host& Host::Current() {
    if (!CurrentHost()) throw std::logic_error("No user-interface host exists.");
    return *CurrentHost();
}

Host* Host::TryCurrent() {
    return CurrentHost();
}

void Host::SetRoot(ElementPtr root) {
    if (root_ == root) return;
    if (root && root->Parent())
        throw std::invalid_argument("Element is already the child of another element.");
    if (root_) root_->DetachAsRoot(HostKey{});
    root_ = std::move(root);
    if (root_) root_->AttachAsRoot(*this, HostKey{});
    LayoutInvalidated();
}

Element* Host::FindByName(std::string_view name) const {
    return root_ ? root_->FindName(name) : nullptr;
}

// ---- dispatcher ----

void Host::BeginInvoke(std::function<void()> step) {
    queue_.push_back(std::move(step));
    RequestTurn();
}

void Host::ReportException(std::exception_ptr e) {
    UnhandledExceptionEventArgs args{e, "", false};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        args.Message = ex.what();
    } catch (...) {
        args.Message = "unknown exception";
    }
    try {
        UnhandledException.Raise(args);
    } catch (...) {
        args.Handled = false;
    }
    if (!args.Handled) backend_.Log("Unhandled exception: " + args.Message);
}

void Host::RunSteps() {
    std::size_t n = queue_.size();
    while (n-- > 0 && !queue_.empty()) {
        std::function<void()> step = std::move(queue_.front());
        queue_.pop_front();
        Guarded(step);
    }
}

void Host::RunTurn(TurnEnd end) {
    if (inTurn_) return;
    turnRequested_ = false;
    {
        const FlagScope turn(inTurn_);
        schedule_.RunDue(Now());
        RunSteps();
        SyncModalLayers();
        // SizeChanged and Loaded handlers may dirty layout again. A view whose size keeps depending on
        // itself would hold the turn for ever, so a turn stops after 16 rounds (the views settle in a
        // few) and leaves what is still dirty to the next turn, which ScheduleWake then asks for.
        for (int pass = 0; pass < 16; ++pass) {
            if (!layoutDirty_ && sizeChanged_.empty() && loaded_.empty()) break;
            Guarded([&] { UpdateLayout(); });
            RaiseLayoutEvents();
            // A layer shown by a layout event takes the focus within this turn.
            SyncModalLayers();
        }
        if (end == TurnEnd::Draw) Flush();
    }
    ScheduleWake(end);
}

void Host::DrawHeldTurns() {
    if (inTurn_) return;
    {
        const FlagScope turn(inTurn_);
        Flush();
    }
    ScheduleWake();
}

void Host::RequestTurn() {
    if (inTurn_ || turnRequested_) return;
    turnRequested_ = true;
    backend_.RequestWake(Now());
}

void Host::ScheduleWake(TurnEnd end) {
    const double now = Now();
    // What a held turn leaves to draw waits for DrawHeldTurns, not for another turn.
    const bool undrawn = !dirty_.empty() || !detached_.empty() || !cursorSent_ || focusOpPending_;
    if (!queue_.empty() || layoutDirty_ || (end == TurnEnd::Draw && undrawn)) {
        RequestTurn();
        return;
    }
    const double next = schedule_.NextDue(now);
    if (next < Infinity) backend_.RequestWake(next);
}

void Host::WakeWhenDue() {
    if (!inTurn_) ScheduleWake();
}

// ---- layout ----

void Host::UpdateLayout() {
    if (inLayout_) return;
    if (!root_) {
        layoutDirty_ = false;
        return;
    }
    const FlagScope layout(inLayout_);
    layoutDirty_ = false;
    const Size host = HostSize();
    const Size available{host.Width > 0 ? host.Width : Infinity, host.Height > 0 ? host.Height : Infinity};
    root_->Measure(available);
    const Size desired = root_->DesiredSize();
    root_->Arrange(
        {0, 0, host.Width > 0 ? host.Width : desired.Width, host.Height > 0 ? host.Height : desired.Height});
}

void Host::LayoutBeforeInput() {
    // Hit tests must see the tree as it is now, even if it changed since the last turn.
    if (layoutDirty_) Guarded([&] { UpdateLayout(); });
}

void Host::SizeChangedPending(Element& e, ElementKey) {
    if (e.InSizeChangedList()) return;
    e.SetInSizeChangedList(true, HostKey{});
    sizeChanged_.push_back(&e);
}

void Host::RaiseLayoutEvents() {
    std::vector<Element*> changed;
    changed.swap(sizeChanged_);
    std::vector<std::shared_ptr<Element>> kept;
    for (Element* e : changed) {
        e->SetInSizeChangedList(false, HostKey{});
        kept.push_back(Keep(e));
    }
    for (std::size_t i = 0; i < changed.size(); ++i) {
        Element* e = changed[i];
        if (!kept[i] || e->GetHost() != this) continue;
        const auto change = e->TakeSizeChange(HostKey{});
        if (!change) continue;
        Guarded([&] { e->SizeChanged.Raise(*change); });
    }
    std::vector<std::weak_ptr<Element>> loaded;
    loaded.swap(loaded_);
    for (auto& w : loaded) {
        auto e = w.lock();
        if (!e || e->GetHost() != this || !e->TakeLoaded(HostKey{})) continue;
        Guarded([&] { e->Loaded.Raise(); });
    }
}

// ---- element bookkeeping ----

std::size_t Host::MarkDirty(Element& e, ElementKey) {
    dirty_.push_back(&e);
    RequestTurn();
    return dirty_.size() - 1;
}

void Host::ElementAttached(Element& e, ElementKey) {
    if (IsNative(&e)) byNode_[e.Id()] = &e;
    loaded_.push_back(e.weak_from_this());
    if (e.Modal()) modals_.Register(e);
}

void Host::ModalLayerJoined(Element& e, ElementKey) {
    modals_.Register(e);
    RequestTurn();
}

void Host::ElementDetached(Element& e, ElementKey) {
    ForgetNode(e);
    LayoutInvalidated();
}

void Host::SubtreeLeaving(Element& subtree, Element& parent, ElementKey) {
    Element* focused = FocusedElement();
    if (!ModalLayers::Contains(subtree, focused)) return;
    Element* next = &parent;
    while (next && !next->CanFocus())
        next = next->Parent();
    // The events wait for the flush: the element is leaving, and a handler taking the focus back would
    // keep it there. Where it moves within the turn it has the focus back once the turn is done (a
    // move out of the focus's place again keeps the element it first left).
    if (displaced_.expired() || focused != displacedTo_.lock().get()) displaced_ = focused->weak_from_this();
    displacedTo_ = WeakOf(next);
    WriteFocus(next, FocusEvents::Withhold);
}

void Host::ForgetNode(Element& e) {
    if (e.HasNode()) detached_.emplace_back(e.Id(), e.weak_from_this());
}

void Host::ElementDestroyed(Element& e, ElementKey) {
    // Not by its kind: a dying element's destructor has lost the kind it had.
    byNode_.erase(e.Id());
    // A leaving subtree may hold most of a large queue: its elements are taken out by their slots.
    if (e.InRenderQueue()) {
        const std::size_t slot = e.RenderQueueSlot();
        if (slot < dirty_.size() && dirty_[slot] == &e)
            dirty_[slot] = nullptr;
        else
            EraseValue(dirty_, &e);
    }
    if (e.InSizeChangedList()) {
        EraseValue(sizeChanged_, &e);
        e.SetInSizeChangedList(false, HostKey{});
    }
    // A leaving element is hovered no more (its leave comes from RaiseLeave); a dying one has gone.
    std::erase_if(hovered_, [&e](const std::weak_ptr<Element>& h) {
        const auto hovered = h.lock();
        return !hovered || hovered.get() == &e;
    });
    // A dying element has no handlers left to tell; one leaving with the focus still on it (the whole
    // tree left, with no ancestor to take it) is left unheard too.
    if (Died(focused_) || FocusedElement() == &e) WriteFocus(nullptr, FocusEvents::Withhold);
    if (MouseCaptor() == &e) captor_.reset();
    if (e.HasNode() && !e.weak_from_this().lock()) {
        // Dying while shown: its node goes at the next flush.
        detached_.emplace_back(e.Id(), std::weak_ptr<Element>());
    }
}

void Host::ForgetDisplacedFocus() {
    displaced_.reset();
    displacedTo_.reset();
}

void Host::RestoreDisplacedFocus() {
    // Back in the tree and shown by the turn's end (a page put in a slot that is shown after it), with
    // the focus still where it went: the element never lost it. Still out: it has, for good, and
    // hears it now.
    const auto displaced = displaced_.lock();
    if (!displaced) return ForgetDisplacedFocus();
    const auto to = displacedTo_.lock();
    const bool stayed = to.get() == FocusedElement();
    ForgetDisplacedFocus();
    if (stayed && displaced->GetHost() == this && displaced->CanFocus() &&
        modals_.Admits(*this, displaced.get()))
        WriteFocus(displaced.get(), FocusEvents::Withhold);
    else
        RaiseFocusEvents(displaced.get(), stayed ? to.get() : nullptr);
}

void Host::Flush() {
    RestoreDisplacedFocus();
    RenderBatch batch;
    for (auto& [id, weak] : detached_) {
        auto e = weak.lock();
        if (e && e->GetHost() == this) continue;
        batch.push_back({OpCode::Destroy, id, {}});
        if (e) e->ForgetNodes(HostKey{});
    }
    detached_.clear();

    std::vector<Element*> list;
    list.swap(dirty_);
    std::erase(list, nullptr);
    for (Element* e : list)
        e->LeaveRenderQueue(HostKey{});
    for (Element* e : list)
        e->EmitCreate(batch, HostKey{});
    if (root_) root_->EmitAttachAsRoot(batch, HostKey{});
    for (Element* e : list)
        e->EmitChildOrder(batch, HostKey{});
    for (Element* e : list)
        e->EmitChanges(batch, HostKey{});
    if (!cursorSent_) {
        cursorSent_ = true;
        batch.push_back({OpCode::Cursor, 0, cursor_ == Cursor::Unset ? Cursor::Arrow : cursor_});
    }
    if (focusOpPending_) {
        focusOpPending_ = false;
        Element* focused = FocusedElement();
        batch.push_back({OpCode::Focus, IsNative(focused) ? focused->Id() : 0, {}});
    }
    if (!batch.empty()) backend_.Apply(batch);
}

// ---- hit testing ----

Element* Host::HitTest(Point surface) const {
    return root_ ? HitTestIn(*root_, surface) : nullptr;
}

Element* Host::HitTestIn(Element& e, Point parentPoint) const {
    if (!e.IsVisible() || !e.IsHitTestVisible()) return nullptr;
    const auto inverse = e.LocalToParent().Inverse();
    if (!inverse) return nullptr;
    const Point local = inverse->Transform(parentPoint);
    if (e.Clip() && !e.Clip()->FillContains(local)) return nullptr;
    if (e.ClipsToBounds() && !Rect{0, 0, e.LayoutRect().Width, e.LayoutRect().Height}.Contains(local))
        return nullptr;
    const std::size_t n = e.VisualChildCount();
    bool layered = false;
    for (std::size_t i = 0; i < n && !layered; ++i)
        if (const Element* c = e.VisualChild(i)) layered = c->ZIndex() != 0;
    if (!layered) {
        // Later children are on top.
        for (std::size_t i = n; i-- > 0;)
            if (Element* c = e.VisualChild(i))
                if (Element* hit = HitTestIn(*c, local)) return hit;
        return e.HitTestSelf(local) ? &e : nullptr;
    }
    std::vector<Element*> children;
    children.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (Element* c = e.VisualChild(i)) children.push_back(c);
    std::stable_sort(children.begin(), children.end(),
                     [](const Element* a, const Element* b) { return a->ZIndex() < b->ZIndex(); });
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Element* hit = HitTestIn(**it, local)) return hit;
    return e.HitTestSelf(local) ? &e : nullptr;
}

// ---- mouse ----

template <class Args>
void Host::Route(Element* target, Event<Args&> Element::*event, Args& args, const Element* last) {
    // The route stays alive while its handlers run, and goes on to the parent the element had.
    std::vector<std::shared_ptr<Element>> chain;
    for (Element* e = target; e; e = e->Parent())
        chain.push_back(Keep(e));
    for (Element* e = target; e && !args.Handled;) {
        Element* next = e == last ? nullptr : e->Parent();
        Guarded([&] { (e->*event).Raise(args); });
        e = next;
    }
}

NodeId Host::AdmittedNative(Element* hit) const {
    // A list or text box outside the active modal layer takes no press: it would take the focus.
    const NodeId node = NativeNode(hit);
    return node && modals_.Admits(*this, hit) ? node : 0;
}

std::vector<Element*> Host::Hovered() const {
    std::vector<Element*> hovered;
    for (const auto& weak : hovered_)
        if (const auto e = weak.lock()) hovered.push_back(e.get());
    return hovered;
}

void Host::UpdateHover(Element* hit, const MouseEventArgs& args) {
    const std::vector<Element*> hovered = Hovered();
    std::vector<Element*> now;
    for (Element* e = hit; e; e = e->Parent())
        now.push_back(e);
    if (Element* captor = MouseCaptor()) {
        std::vector<Element*> captorChain;
        for (Element* e = captor; e; e = e->Parent())
            captorChain.push_back(e);
        // While captured only the captor and its ancestors change their over state.
        std::erase_if(now, [&](Element* e) {
            return std::find(captorChain.begin(), captorChain.end(), e) == captorChain.end();
        });
        for (Element* e : hovered)
            if (std::find(captorChain.begin(), captorChain.end(), e) == captorChain.end() &&
                std::find(now.begin(), now.end(), e) == now.end())
                now.push_back(e);
    }
    std::vector<Element*> left, entered;
    for (Element* e : hovered)
        if (std::find(now.begin(), now.end(), e) == now.end()) left.push_back(e);
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (std::find(hovered.begin(), hovered.end(), *it) == hovered.end()) entered.push_back(*it);
    std::vector<std::shared_ptr<Element>> kept;
    for (Element* e : left)
        kept.push_back(Keep(e));
    for (Element* e : entered)
        kept.push_back(Keep(e));
    hovered_.clear();
    for (Element* e : now)
        hovered_.push_back(e->weak_from_this());
    for (Element* e : left) {
        e->SetMouseOver(false, HostKey{});
        MouseEventArgs a(args.RootPosition(), args.LeftButton(), e);
        Guarded([&] { e->MouseLeave.Raise(a); });
    }
    for (Element* e : entered) {
        if (e->GetHost() != this) continue;
        e->SetMouseOver(true, HostKey{});
        MouseEventArgs a(args.RootPosition(), args.LeftButton(), e);
        Guarded([&] { e->MouseEnter.Raise(a); });
    }
}

std::vector<std::shared_ptr<Element>> Host::HoveredWithin(const Element& subtree, ElementKey) const {
    std::vector<std::shared_ptr<Element>> within;
    for (Element* e : Hovered())
        for (const Element* a = e; a; a = a->Parent())
            if (a == &subtree) {
                within.push_back(Keep(e));
                break;
            }
    return within;
}

void Host::RaiseLeave(const std::vector<std::shared_ptr<Element>>& left, ElementKey) {
    for (const auto& e : left) {
        if (!e) continue;
        MouseEventArgs a(lastMouse_, lastLeftButton_, e.get());
        Guarded([&] { e->MouseLeave.Raise(a); });
    }
}

void Host::UpdateCursor(Element* hit) {
    if (!hit) hit = MouseCaptor() ? MouseCaptor() : (mouseInside_ ? HitTest(lastMouse_) : nullptr);
    Cursor c = Cursor::Unset;
    for (Element* e = hit; e && c == Cursor::Unset; e = e->Parent())
        c = e->Cursor();
    if (c == Cursor::Unset) c = Cursor::Arrow;
    if (c != cursor_) {
        cursor_ = c;
        cursorSent_ = false;
        RequestTurn();
    }
}

void Host::OnMouseMove(Point p, bool leftButton) {
    LayoutBeforeInput();
    // A move with the button up while a press holds the capture: its release never reached the page.
    if (MouseCaptor() && lastLeftButton_ && !leftButton) OnMouseCaptureLost();
    lastMouse_ = p;
    lastLeftButton_ = leftButton;
    mouseInside_ = true;
    Element* hit = HitTest(p);
    nativeUnderPointer_ = AdmittedNative(hit);
    Element* const captor = MouseCaptor();
    MouseEventArgs args(p, leftButton, captor ? captor : hit);
    UpdateHover(hit, args);
    UpdateCursor(captor ? captor : hit);
    if (Element* target = captor ? captor : hit) Route(target, &Element::MouseMove, args);
    RequestTurn();
}

void Host::OnMouseDown(Point p) {
    LayoutBeforeInput();
    lastMouse_ = p;
    lastLeftButton_ = true;
    mouseInside_ = true;
    Element* hit = HitTest(p);
    nativeUnderPointer_ = AdmittedNative(hit);
    MouseEventArgs args(p, true, MouseCaptor() ? MouseCaptor() : hit);
    UpdateHover(hit, args);
    for (Element* e = hit; e; e = e->Parent())
        if (e->CanFocus()) {
            SetFocus(e);
            break;
        }
    if (Element* target = MouseCaptor() ? MouseCaptor() : hit)
        Route(target, &Element::MouseLeftButtonDown, args);
    RequestTurn();
}

void Host::OnMouseUp(Point p) {
    LayoutBeforeInput();
    lastMouse_ = p;
    lastLeftButton_ = false;
    Element* hit = HitTest(p);
    nativeUnderPointer_ = AdmittedNative(hit);
    MouseEventArgs args(p, false, MouseCaptor() ? MouseCaptor() : hit);
    UpdateHover(hit, args);
    if (Element* target = MouseCaptor() ? MouseCaptor() : hit)
        Route(target, &Element::MouseLeftButtonUp, args);
    if (Element* captor = MouseCaptor()) ReleaseCapture(*captor);
    RequestTurn();
}

void Host::OnMouseCaptureLost() {
    lastLeftButton_ = false;
    if (Element* captor = MouseCaptor()) ReleaseCapture(*captor);
    RequestTurn();
}

void Host::OnMouseLeaveSurface() {
    mouseInside_ = false;
    nativeUnderPointer_ = 0;
    if (!MouseCaptor()) UpdateHover(nullptr, MouseEventArgs(lastMouse_));
    RequestTurn();
}

void Host::OnMouseWheel(Point p, double delta) {
    LayoutBeforeInput();
    Element* hit = HitTest(p);
    MouseWheelEventArgs args(p, false, hit);
    args.Delta = delta;
    std::vector<std::shared_ptr<Element>> chain;
    for (Element* e = hit; e; e = e->Parent())
        chain.push_back(Keep(e));
    for (Element* e = hit; e && !args.Handled; e = e->Parent())
        Guarded([&] { e->MouseWheel.Raise(args); });
    RequestTurn();
}

bool Host::Capture(Element& e, ElementKey) {
    if (MouseCaptor() && MouseCaptor() != &e) return false;
    captor_ = e.weak_from_this();
    return true;
}

void Host::ReleaseCapture(Element& e) {
    if (MouseCaptor() != &e) return;
    captor_.reset();
    auto keep = Keep(&e);
    Guarded([&] { e.LostMouseCapture.Raise(); });
    if (mouseInside_) {
        Element* hit = HitTest(lastMouse_);
        UpdateHover(hit, MouseEventArgs(lastMouse_, false, hit));
        UpdateCursor(hit);
    }
}

// ---- keyboard and focus ----

void Host::RaiseFocusEvents(Element* lost, Element* got) {
    auto keepLost = Keep(lost);
    auto keepGot = Keep(got);
    if (lost) Guarded([&] { lost->LostFocus.Raise(); });
    if (got && FocusedElement() == got) Guarded([&] { got->GotFocus.Raise(); });
}

void Host::WriteFocus(Element* to, FocusEvents events) {
    Element* old = FocusedElement();
    focused_ = WeakOf(to);
    focusOpPending_ = true;
    RequestTurn();
    if (events == FocusEvents::Raise && old != to) RaiseFocusEvents(old, to);
}

bool Host::SetFocus(Element* e) {
    SyncModalLayers();
    if (e == FocusedElement()) return e != nullptr;
    if (e && !e->CanFocus()) return false;
    if (e && !modals_.Admits(*this, e)) return false;
    ForgetDisplacedFocus();
    WriteFocus(e, FocusEvents::Raise);
    return FocusedElement() == e;
}

void Host::SyncModalLayers() {
    if (syncingModals_) return;
    const FlagScope syncing(syncingModals_);
    if (const auto target = modals_.Sync(*this, FocusedElement())) SetFocus(*target);
    Element* active = modals_.Active(*this);
    if (active == activeLayer_.lock().get()) return;
    activeLayer_ = WeakOf(active);
    auto keep = Keep(active);
    Guarded([&] { ActiveModalLayerChanged.Raise(active); });
}

Element* Host::KeyTarget(Element* layer) const {
    Element* focused = FocusedElement();
    if (focused && (!layer || modals_.Admits(*this, focused))) return focused;
    return layer ? layer : root_.get();
}

bool Host::TypeKey(int key, std::string_view text) {
    SyncModalLayers();
    Element* focused = FocusedElement();
    if (!focused || !modals_.Admits(*this, focused)) return false;
    auto keep = Keep(focused);
    bool typed = false;
    Guarded([&] { typed = focused->TypeKey(key, text); });
    return typed;
}

bool Host::OnKeyDown(int key, std::uint8_t modifiers, std::string text) {
    RequestTurn();
    SyncModalLayers();
    Element* layer = modals_.Active(*this);
    modals_.KeyDown(key, layer);
    Element* target = KeyTarget(layer);
    auto keepLayer = Keep(layer);
    KeyEventArgs args{key, modifiers, false, target, std::move(text)};
    Route(target, &Element::KeyDown, args, layer);
    if (!args.Handled && layer && layer->GetHost() == this) args.Handled = LayerKey(*layer, key, modifiers);
    // The page's focus has not followed the host's yet (a dialog came in this very key's reconciling,
    // or in a turn not drawn yet): left to the page, the key would type where the focus was before,
    // into the command line under a dialog. What it types goes where the focus is now, or nowhere.
    if (!args.Handled && focusOpPending_ && (!args.Text.empty() || key == Keys::Backspace)) {
        TypeKey(key, args.Text);
        args.Handled = true;
    }
    return args.Handled;
}

bool Host::LayerKey(Element& layer, int key, std::uint8_t modifiers) {
    Element* focused = FocusedElement();
    if (key == Keys::Tab) {
        if (modifiers & (ModifierAlt | ModifierControl)) return false;
        const auto direction = (modifiers & ModifierShift) ? TabDirection::Backward : TabDirection::Forward;
        Element* next = ModalLayers::NextTabStop(layer, focused, direction);
        if (next && SetFocus(next)) next->BringIntoView();
        // The browser's own Tab would walk the page's lists and boxes, under the layer too.
        return true;
    }
    const ModalLayer* modal = layer.Modal();
    if (!modal || modifiers != ModifierNone || (key != Keys::Enter && key != Keys::Escape)) return false;
    // A focused control may keep the key (Enter opens a list).
    if (focused && focused->TakesOwnKey(key)) return false;
    const auto button = (key == Keys::Enter ? modal->DefaultButton : modal->CancelButton).lock();
    if (!button || !button->IsVisibleInTree() || !button->IsEnabled()) return false;
    Guarded([&] { button->Press(); });
    return true;
}

bool Host::OnKeyUp(int key, std::uint8_t modifiers) {
    RequestTurn();
    SyncModalLayers();
    // A release goes where its key went down: a key taken by a layer stays in it (a closed layer's is
    // dropped); any other release passes everywhere, so nothing stays held under a layer.
    const ModalLayers::Release release = modals_.TakeRelease(key);
    Element* layer = release.Layer.get();
    if (release.InLayer && (!layer || layer->GetHost() != this || !layer->IsVisibleInTree())) return false;
    Element* target = nullptr;
    if (release.InLayer)
        target = ModalLayers::Contains(*layer, FocusedElement()) ? FocusedElement() : layer;
    else
        target = KeyTarget(modals_.Active(*this));
    KeyEventArgs args{key, modifiers, false, target};
    Route(target, &Element::KeyUp, args, release.InLayer ? layer : nullptr);
    return args.Handled;
}

Element* Host::ElementByNode(NodeId node) const {
    const auto found = byNode_.find(node);
    return found != byNode_.end() ? found->second : nullptr;
}

void Host::OnTextChanged(NodeId node, std::string text) {
    Element* e = ElementByNode(node);
    auto keep = Keep(e);
    if (e && !modals_.Admits(*this, e)) {
        // Typed into a box under the active layer, where the page's focus still lay (the window's
        // input method commits text to the page's focus): the box keeps its text, and what was typed
        // goes where the host's focus is.
        Guarded([&] {
            const std::string typed = e->RefuseNodeText(text);
            if (!typed.empty()) TypeKey(0, typed);
        });
        focusOpPending_ = true;
    } else if (e) {
        Guarded([&] { e->OnNodeText(std::move(text)); });
    }
    RequestTurn();
}

void Host::OnSelectionChanged(NodeId node, int index) {
    if (Element* e = ElementByNode(node)) {
        auto keep = Keep(e);
        Guarded([&] { e->OnNodeSelection(index); });
    }
    RequestTurn();
}

void Host::OnFocusChanged(NodeId node) {
    Element* e = ElementByNode(node);
    Element* focused = FocusedElement();
    if (e && e != focused && !modals_.Admits(*this, e)) {
        // The page gave the focus to a control outside the active modal layer: it goes back.
        focusOpPending_ = true;
        RequestTurn();
        return;
    }
    if (e) {
        if (e != focused && e->CanFocus()) {
            SetFocus(e);
            focusOpPending_ = false; // the page did it already
        }
    } else if (IsNative(focused) && !modals_.Active(*this)) {
        // Within a modal layer the focus stays where it was: the page gives it back with the window.
        SetFocus(nullptr);
        focusOpPending_ = false;
    }
}

void Host::OnResize(Size hostSize) {
    LayoutInvalidated();
    if (root_) root_->InvalidateMeasure();
    Guarded([&] { Resized.Raise(hostSize); });
}

} // namespace toolkit
