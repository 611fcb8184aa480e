/*
 * Keeps a tree of elements, lays it out in two passes and turns changes into render operations for
 * its Host. Layout setters flag the path to the root; Measure then finds desired sizes and Arrange
 * turns them into layoutRect_. AdoptChild and OrphanChild maintain parent_, while AttachTo and
 * DetachFromHost carry host_ through the subtree. When rendering, children need EmitCreate before
 * their parent's EmitChildOrder, and that must run before EmitChanges, which clears the dirty bits
 * it reads.
 */
#include "Element.h"

#include "Host.h"
#include "Style.h"

#include <algorithm>
#include <stdexcept>

namespace toolkit {

namespace {

// Marks the longest run of the drawn positions (-1: not drawn here yet) that is already in order:
// those children stay where they are and the others move around them.
std::vector<bool> LongestRunInOrder(const std::vector<std::ptrdiff_t>& was) {
    // tails[k]: the index of the smallest position ending a run of length k + 1; back[i]: i's predecessor.
    std::vector<std::size_t> tails;
    // For positions 2, 0, 1 the second entry replaces the first as the best run of length 1, and
    // the third extends it. The result is false, true, true, so just the first child moves.
    std::vector<std::ptrdiff_t> back(was.size(), -1);
    for (std::size_t i = 0; i < was.size(); ++i) {
        if (was[i] < 0) continue;
        // Finds the first run length whose end is not below this position. The entry extends the
        // run one shorter and becomes the new, smaller end for its own length, which leaves more
        // room for later entries.
        const auto at = std::lower_bound(tails.begin(), tails.end(), was[i],
                                         [&](std::size_t t, std::ptrdiff_t v) { return was[t] < v; });
        if (at != tails.begin()) back[i] = static_cast<std::ptrdiff_t>(*(at - 1));
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> stays(was.size(), false);
    // The last tail ends a longest run. Its members are found through back, because the other
    // tails may since have been replaced by entries of different runs.
    for (auto i = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); i >= 0; i = back[i])
        stays[static_cast<std::size_t>(i)] = true;
    return stays;
}

// The limits in force on each axis once an explicit size is combined with the minimum and maximum.
struct MinMax {
    double MinW, MaxW, MinH, MaxH;
};

// An explicit size sets both limits of its axis to the same value, kept within the given minimum
// and maximum, with the minimum winning. Width 50 with a minimum of 80 and a maximum of 200 gives
// 80 for both. An Auto size leaves the given limits as they are.
MinMax ComputeMinMax(double width, double height, double minW, double maxW, double minH, double maxH) {
    MinMax m{minW, maxW, minH, maxH};
    if (!IsAuto(width)) {
        m.MaxW = std::max(std::min(width, maxW), minW);
        m.MinW = std::max(std::min(maxW, width), minW);
    }
    // A minimum above the maximum raises the maximum, so the limits are in the order that
    // std::clamp requires.
    m.MaxW = std::max(m.MaxW, m.MinW);
    if (!IsAuto(height)) {
        m.MaxH = std::max(std::min(height, maxH), minH);
        m.MinH = std::max(std::min(maxH, height), minH);
    }
    m.MaxH = std::max(m.MaxH, m.MinH);
    return m;
}

double AlignOffset(double client, double size, int align /*0 start, 1 center, 2 end, 3 stretch*/) {
    // A stretched element can still be smaller than its space, when a size or maximum holds it
    // back, and is then centred: 60 in 100 starts at 20. One larger than its space starts at 0, so
    // it overflows at the far end only.
    if (align == 3) align = size > client ? 0 : 1;
    switch (align) {
    case 1:
        return (client - size) / 2;
    case 2:
        return client - size;
    default:
        return 0;
    }
}

} // namespace

Element::Element() = default;

Element::~Element() {
    // The host is given this element by reference, so it must be told before the element is gone.
    if (host_) LeaveHost();
}

void Element::SetName(std::string name) {
    if (name_ == name) return;
    name_ = std::move(name);
    MarkDirty(DirtyName);
}

// The second test makes Auto to Auto count as no change even if the Auto value does not compare
// equal to itself.
#define TOOLKIT_LAYOUT_SETTER(Fn, field)                                                                     \
    void Element::Fn(double v) {                                                                             \
        if (field == v || (IsAuto(field) && IsAuto(v))) return;                                              \
        field = v;                                                                                           \
        InvalidateMeasure();                                                                                 \
    }
TOOLKIT_LAYOUT_SETTER(SetWidth, width_)
TOOLKIT_LAYOUT_SETTER(SetHeight, height_)
TOOLKIT_LAYOUT_SETTER(SetMinWidth, minWidth_)
TOOLKIT_LAYOUT_SETTER(SetMinHeight, minHeight_)
TOOLKIT_LAYOUT_SETTER(SetMaxWidth, maxWidth_)
TOOLKIT_LAYOUT_SETTER(SetMaxHeight, maxHeight_)
#undef TOOLKIT_LAYOUT_SETTER

void Element::SetMargin(const Thickness& m) {
    if (margin_ == m) return;
    margin_ = m;
    InvalidateMeasure();
}

void Element::SetHorizontalAlignment(toolkit::HorizontalAlignment a) {
    if (hAlign_ == a) return;
    hAlign_ = a;
    // Measure does not read the alignment, so the desired size stands and only the placing is
    // redone.
    InvalidateArrange();
}

void Element::SetVerticalAlignment(toolkit::VerticalAlignment a) {
    if (vAlign_ == a) return;
    vAlign_ = a;
    InvalidateArrange();
}

void Element::SetVisibility(toolkit::Visibility v) {
    if (visibility_ == v) return;
    visibility_ = v;
    MarkDirty(DirtyVisible);
    // A hidden element measures as 0 by 0, so the ancestors' sizes can change too.
    InvalidateMeasure();
}

void Element::SetOpacity(double v) {
    if (opacity_ == v) return;
    opacity_ = v;
    MarkDirty(DirtyOpacity);
}

void Element::SetCursor(toolkit::Cursor c) {
    if (cursor_ == c) return;
    cursor_ = c;
    if (host_) host_->CursorChanged(ElementKey{});
}

void Element::SetRenderTransform(std::optional<Matrix> m) {
    // An identity is stored as no transform, so setting one where there is none changes nothing.
    if (m && m->IsIdentity()) m.reset();
    if (transform_ == m) return;
    transform_ = std::move(m);
    MarkDirty(DirtyTransform);
}

void Element::SetRenderTransformOrigin(Point relative) {
    if (origin_ == relative) return;
    origin_ = relative;
    // The origin has no operation of its own; it reaches the backend as part of
    // EffectiveTransform.
    MarkDirty(DirtyTransform);
}

void Element::SetClip(std::optional<Geometry> g) {
    if (clip_ == g) return;
    clip_ = std::move(g);
    MarkDirty(DirtyClip);
}

void Element::SetZIndex(int z) {
    if (zIndex_ == z) return;
    zIndex_ = z;
    MarkDirty(DirtyZIndex);
}

void Element::SetGridCell(int row, int column, int rowSpan, int columnSpan) {
    // Values are put in range before the comparison, so a cell of -1, 0 with spans 0, 1 equals the
    // cell 0, 0 with spans 1, 1 and causes no new layout.
    row = std::max(0, row);
    column = std::max(0, column);
    rowSpan = std::max(1, rowSpan);
    columnSpan = std::max(1, columnSpan);
    if (row == row_ && column == column_ && rowSpan == rowSpan_ && columnSpan == columnSpan_) return;
    row_ = row;
    column_ = column;
    rowSpan_ = rowSpan;
    columnSpan_ = columnSpan;
    // The cell matters to the parent's layout and not to this element's own size, so the parent is
    // the one invalidated.
    if (parent_) parent_->InvalidateMeasure();
}

void Element::SetCanvasPosition(double left, double top) {
    if (left == left_ && top == top_) return;
    left_ = left;
    top_ = top;
    if (parent_) parent_->InvalidateArrange();
}

void Element::SetStyle(const std::shared_ptr<const Style>& style) {
    // The setters run once, now; the base class keeps no reference to the style.
    if (style && style->Setters) style->Setters(*this);
}

Element* Element::FindName(std::string_view name) {
    return FindInSubtree([&](const Element& e) { return e.name_ == name; });
}

// ---- layout ----

void Element::InvalidateMeasure() {
    // The flags must reach the root: Measure and Arrange return early at a clean element whose
    // input is unchanged, so one clean ancestor would hide the dirty element below it.
    for (Element* e = this; e; e = e->parent_) {
        e->measureDirty_ = true;
        e->arrangeDirty_ = true;
    }
    if (host_) host_->LayoutInvalidated(ElementKey{});
}

void Element::InvalidateArrange() {
    for (Element* e = this; e; e = e->parent_)
        e->arrangeDirty_ = true;
    if (host_) host_->LayoutInvalidated(ElementKey{});
}

void Element::UpdateLayout() {
    if (host_) host_->UpdateLayout();
}

void Element::Measure(Size available) {
    if (!IsVisible()) {
        // A hidden element takes no space, not even its margin.
        desired_ = unclippedDesired_ = {0, 0};
        measureDirty_ = false;
        hasMeasured_ = true;
        lastAvailable_ = available;
        return;
    }
    // The result is reused while nothing below is dirty and the offer is the same.
    if (!measureDirty_ && hasMeasured_ && available == lastAvailable_) return;

    const MinMax mm = ComputeMinMax(width_, height_, minWidth_, maxWidth_, minHeight_, maxHeight_);
    Size inner{std::max(0.0, available.Width - margin_.Horizontal()),
               std::max(0.0, available.Height - margin_.Vertical())};
    inner.Width = std::clamp(inner.Width, mm.MinW, mm.MaxW);
    inner.Height = std::clamp(inner.Height, mm.MinH, mm.MaxH);

    Size d = MeasureOverride(inner);
    d.Width = std::min(std::max(d.Width, mm.MinW), mm.MaxW);
    d.Height = std::min(std::max(d.Height, mm.MinH), mm.MaxH);
    // Kept before the cut to the available space, since Arrange needs the full size. With 100
    // available, margins of 10 on both sides and content wanting 150, the content is offered 80,
    // this holds 150 and desired_ becomes 100.
    unclippedDesired_ = d;

    Size result{std::max(0.0, d.Width + margin_.Horizontal()), std::max(0.0, d.Height + margin_.Vertical())};
    result.Width = std::min(result.Width, available.Width);
    result.Height = std::min(result.Height, available.Height);
    desired_ = result;
    measureDirty_ = false;
    hasMeasured_ = true;
    lastAvailable_ = available;
}

void Element::Arrange(const Rect& finalRect) {
    if (!IsVisible()) {
        arrangeDirty_ = false;
        lastFinalRect_ = finalRect;
        return;
    }
    // Arrange relies on a current unclippedDesired_, so an element never measured is measured with
    // its final space, and a dirty one with the space it was last offered.
    if (!hasMeasured_)
        Measure({finalRect.Width, finalRect.Height});
    else if (measureDirty_)
        Measure(lastAvailable_);
    if (!arrangeDirty_ && finalRect == lastFinalRect_) return;

    const MinMax mm = ComputeMinMax(width_, height_, minWidth_, maxWidth_, minHeight_, maxHeight_);
    const Size client{std::max(0.0, finalRect.Width - margin_.Horizontal()),
                      std::max(0.0, finalRect.Height - margin_.Vertical())};
    // The size does not shrink below what the content asked for unless a maximum demands it. In a
    // client width of 80, content wanting 150 is arranged at 150 and overflows, while content
    // wanting 50 gets 80 if stretched and 50 otherwise.
    Size size{hAlign_ == HorizontalAlignment::Stretch ? std::max(client.Width, unclippedDesired_.Width)
                                                      : unclippedDesired_.Width,
              vAlign_ == VerticalAlignment::Stretch ? std::max(client.Height, unclippedDesired_.Height)
                                                    : unclippedDesired_.Height};
    size.Width = std::clamp(size.Width, mm.MinW, mm.MaxW);
    size.Height = std::clamp(size.Height, mm.MinH, mm.MaxH);

    Size render = ArrangeOverride(size);
    render.Width = std::min(render.Width, mm.MaxW);
    render.Height = std::min(render.Height, mm.MaxH);

    // The cast needs the alignment enums to keep the order start, center, end, stretch that
    // AlignOffset expects.
    const double x = AlignOffset(client.Width, render.Width, static_cast<int>(hAlign_));
    const double y = AlignOffset(client.Height, render.Height, static_cast<int>(vAlign_));
    const Rect r{finalRect.X + margin_.Left + x, finalRect.Y + margin_.Top + y, render.Width, render.Height};
    if (r != layoutRect_) {
        const bool resized = r.Width != layoutRect_.Width || r.Height != layoutRect_.Height;
        std::uint32_t bits = DirtyBounds;
        if (resized) {
            // The origin is relative to the size, so a resize alters the effective transform
            // although transform_ is the same.
            if (transform_ && origin_ != Point{}) bits |= DirtyTransform;
            // A clip taken from the bounds has to follow the new size.
            if (ClipsToBounds()) bits |= DirtyClip;
            if (host_) host_->SizeChangedPending(*this, ElementKey{});
        }
        layoutRect_ = r;
        MarkDirty(bits);
    }
    arrangeDirty_ = false;
    lastFinalRect_ = finalRect;
}

// The children share the same space, so the largest extent on each axis counts: 30 by 50 and 40 by
// 20 give 40 by 50.
Size Element::MeasureOverride(Size available) {
    Size d;
    for (std::size_t i = 0, n = VisualChildCount(); i < n; ++i) {
        Element* c = VisualChild(i);
        if (!c) continue;
        c->Measure(available);
        d.Width = std::max(d.Width, c->DesiredSize().Width);
        d.Height = std::max(d.Height, c->DesiredSize().Height);
    }
    return d;
}

Size Element::ArrangeOverride(Size finalSize) {
    for (std::size_t i = 0, n = VisualChildCount(); i < n; ++i)
        if (Element* c = VisualChild(i)) c->Arrange({0, 0, finalSize.Width, finalSize.Height});
    return finalSize;
}

// ---- transforms ----

std::optional<Matrix> Element::EffectiveTransform() const {
    if (!transform_) return std::nullopt;
    // The relative origin is scaled by the arranged size. An origin of 0.5, 0.5 in a box of 100 by
    // 40 is the point 50, 20, which is moved to zero, transformed and moved back, so a rotation
    // turns about the centre.
    const double ox = origin_.X * layoutRect_.Width, oy = origin_.Y * layoutRect_.Height;
    if (ox == 0 && oy == 0) return transform_;
    return Matrix::Translation(-ox, -oy).Then(*transform_).Then(Matrix::Translation(ox, oy));
}

Matrix Element::LocalToParent() const {
    const Matrix offset = Matrix::Translation(layoutRect_.X, layoutRect_.Y);
    // The transform applies in the element's own space, before the offset to its place in the
    // parent.
    if (auto t = EffectiveTransform()) return t->Then(offset);
    return offset;
}

Matrix Element::LocalToSurface() const {
    Matrix m = LocalToParent();
    for (const Element* p = parent_; p; p = p->parent_)
        m = m.Then(p->LocalToParent());
    return m;
}

Matrix Element::TransformToVisual(const Element* other) const {
    Matrix m = LocalToSurface();
    if (other) {
        // Without an inverse, as when the other element is scaled to zero, the result stays in
        // surface coordinates, just as for a null one.
        if (auto inv = other->LocalToSurface().Inverse()) m = m.Then(*inv);
    }
    return m;
}

Point MouseEventArgs::GetPosition(const Element* relativeTo) const {
    if (!relativeTo) return root_;
    if (auto inv = relativeTo->LocalToSurface().Inverse()) return inv->Transform(root_);
    return root_;
}

// ---- input state ----

bool Element::HitTestSelf(Point) const {
    return false;
}

bool Element::IsVisibleInTree() const {
    if (!host_) return false;
    for (const Element* e = this; e; e = e->parent_)
        if (!e->IsVisible()) return false;
    return true;
}

bool Element::CanFocus() const {
    return tabStop_ && IsVisibleInTree();
}

void Element::SetModal(std::optional<ModalLayer> modal) {
    modal_ = modal ? std::make_unique<const ModalLayer>(std::move(*modal)) : nullptr;
    // Only a layer set while attached is announced here; clearing it makes no call to the host.
    if (host_ && modal_) host_->ModalLayerJoined(*this, ElementKey{});
}

bool Element::CaptureMouse() {
    return host_ && IsVisible() && host_->Capture(*this, ElementKey{});
}

void Element::ReleaseMouseCapture() {
    if (host_) host_->ReleaseCapture(*this, ElementKey{});
}

bool Element::HasMouseCapture() const {
    return host_ && host_->MouseCaptor() == this;
}

bool Element::Focus() {
    return host_ && host_->SetFocus(this, ElementKey{});
}

bool Element::IsFocused() const {
    return host_ && host_->FocusedElement() == this;
}

void Element::BringIntoView() {
    // Ancestors are asked from the nearest outwards, each with the original element and not with
    // the ancestor before it.
    for (Element* a = parent_; a; a = a->parent_)
        a->OnBringIntoView(*this);
}

// ---- tree and render state ----

void Element::MarkDirty(std::uint32_t bits) {
    // Bits gather even without a host, and AttachTo queues the element for them later. While it is
    // queued, further changes just add bits.
    dirty_ |= bits;
    if (host_ && !inDirtyList_) QueueForRender();
}

void Element::QueueForRender() {
    inDirtyList_ = true;
    renderSlot_ = host_->MarkDirty(*this, ElementKey{});
}

void Element::LeaveHost() {
    // Needs host_ set and leaves it so; DetachFromHost clears it afterwards.
    host_->ElementDestroyed(*this, ElementKey{});
    inDirtyList_ = false;
    loadedPending_ = false;
}

void Element::AdoptChild(Element& child) {
    // Both checks come before any change, so a throw leaves the two elements as they were. The
    // walk starts at this element, which also refuses adopting itself.
    if (child.parent_) throw std::invalid_argument("Element is already the child of another element.");
    for (const Element* a = this; a; a = a->parent_)
        if (a == &child) throw std::invalid_argument("An element cannot be its own ancestor.");
    child.parent_ = this;
    if (host_) child.AttachTo(host_);
    InvalidateMeasure();
}

void Element::OrphanChild(Element& child) {
    if (child.parent_ != this) return;
    // The host is told while the child is still linked to its parent, since the next step cuts
    // that link.
    if (child.host_) child.host_->SubtreeLeaving(child, *this, ElementKey{});
    child.parent_ = nullptr;
    if (child.host_) {
        child.DetachFromHost();
    } else if (child.created_) {
        // The child's node lives inside this (detached) element's node: forget it at the next flush.
        if (Host* h = Host::TryCurrent()) h->ForgetNode(child, ElementKey{});
    }
    InvalidateMeasure();
}

void Element::VisualChildrenChanged() {
    MarkDirty(DirtyChildren);
    InvalidateMeasure();
}

void Element::ReplaceChild(ElementPtr& slot, ElementPtr e) {
    if (e == slot) return;
    // Checked before the old child is removed, so this throw leaves the slot untouched.
    if (e && e->Parent()) throw std::invalid_argument("Element is already the child of another element.");
    if (slot) {
        // The local pointer keeps the old child alive through OrphanChild, and the slot is already
        // empty when its Unloaded handlers run.
        ElementPtr old = std::move(slot);
        slot.reset();
        OrphanChild(*old);
    }
    if (e) {
        AdoptChild(*e);
        // The slot is filled only after AdoptChild has accepted the element, as that throws for an
        // ancestor of this one.
        slot = std::move(e);
    }
    VisualChildrenChanged();
}

void Element::EmitChrome(RenderBatch& batch, std::uint32_t dirty, const BrushPtr& background,
                         const BrushPtr& borderBrush, const Thickness& thickness, double radius) const {
    // A fresh node needs no operation for a missing brush, but a later change to null must be sent
    // to remove the brush drawn before.
    const bool fresh = dirty == DirtyAll;
    if (dirty & DirtyBackground)
        if (!fresh || background) batch.push_back({OpCode::Background, id_, background});
    if (dirty & DirtyBorder)
        if (!fresh || borderBrush)
            batch.push_back({OpCode::Border, id_, BorderArgs{borderBrush, thickness, radius}});
}

void Element::AttachTo(Host* host) {
    ForEachInSubtree([host](Element& e) {
        e.host_ = host;
        // An id is given once and kept when the element leaves and joins again.
        if (e.id_ == 0) e.id_ = host->NextId(ElementKey{});
        // With no node yet, everything has to be sent; an element whose node exists sends just the
        // bits gathered meanwhile.
        if (!e.created_) e.dirty_ = DirtyAll;
        e.inDirtyList_ = false;
        if (e.dirty_) e.QueueForRender();
        e.measureDirty_ = e.arrangeDirty_ = true;
        e.loadedPending_ = true;
        host->ElementAttached(e, ElementKey{});
    });
}

void Element::DetachFromHost() {
    Host* host = host_;
    if (!host) return;
    // The hovered elements are collected before the subtree leaves the host, but their leave
    // events wait until host_ and mouseOver_ are cleared, so handlers see the final state.
    const auto left = host->HoveredWithin(*this, ElementKey{});
    host->ElementDetached(*this, ElementKey{});
    std::vector<Element*> subtree;
    ForEachInSubtree([&](Element& e) {
        e.LeaveHost();
        e.host_ = nullptr;
        e.mouseOver_ = false;
        subtree.push_back(&e);
    });
    host->RaiseLeave(left, ElementKey{});
    // Unloaded after the whole subtree has left.
    for (Element* e : subtree)
        e->Unloaded.Raise();
}

bool Element::TakeLoaded(HostKey) {
    const bool owed = loadedPending_;
    // Reading clears the flag, so one attach yields at most one true.
    loadedPending_ = false;
    return owed;
}

std::optional<SizeChangedEventArgs> Element::TakeSizeChange(HostKey) {
    // Compares with the size last reported, not the last arranged, so several resizes count as one
    // and 100 to 120 and back to 100 reports nothing.
    const SizeChangedEventArgs change{lastReportedSize_, RenderSize()};
    lastReportedSize_ = change.NewSize;
    if (change.PreviousSize == change.NewSize) return std::nullopt;
    return change;
}

void Element::EmitCreate(RenderBatch& batch, HostKey) {
    if (created_) return;
    batch.push_back({OpCode::Create, id_, Kind()});
    created_ = true;
    // The equality with DirtyAll is what marks the node as fresh for EmitAll and EmitContent.
    dirty_ = DirtyAll;
}

void Element::EmitAttachAsRoot(RenderBatch& batch, HostKey) {
    const AttachArgs surface{0, 0};
    // The root is attached once; the stored place stops a repeat until ForgetNodes resets it.
    if (!created_ || lastAttach_ == surface) return;
    lastAttach_ = surface;
    batch.push_back({OpCode::Attach, id_, surface});
}

void Element::EmitChildOrder(RenderBatch& batch, HostKey) {
    if (!(dirty_ & DirtyChildren)) return;
    std::vector<Element*> children;
    std::vector<std::ptrdiff_t> was;
    for (std::size_t i = 0; i < VisualChildCount(); ++i) {
        Element* c = VisualChild(i);
        if (!c || !c->created_) continue;
        children.push_back(c);
        // A drawn index counts only if the child was last attached under this element; one from
        // elsewhere gets -1 and is sure to be attached.
        was.push_back(c->lastAttach_.Parent == id_ ? static_cast<std::ptrdiff_t>(c->drawnIndex_) : -1);
    }
    const std::vector<bool> stays = LongestRunInOrder(was);
    // Each child that moves goes before the one drawn after it, so the walk runs from the last.
    NodeId before = 0;
    // If A, B, C were drawn and the order is now C, A, B, then B and A stay and one operation puts
    // C before A. The child named as the next one already has its final place.
    for (std::size_t i = children.size(); i-- > 0;) {
        Element* c = children[i];
        const AttachArgs place{id_, before};
        if (!stays[i]) batch.push_back({OpCode::Attach, c->id_, place});
        // Recorded for children that stay as well, because their index or next sibling may have
        // changed.
        c->lastAttach_ = place;
        c->drawnIndex_ = i;
        before = c->id_;
    }
}

void Element::EmitChanges(RenderBatch& batch, HostKey) {
    // The bits are cleared before emitting, so a change marked during it is kept for the next
    // time.
    const std::uint32_t bits = dirty_;
    dirty_ = 0;
    EmitAll(batch, bits);
}

void Element::ForgetNodes(HostKey) {
    ForEachInSubtree([](Element& e) {
        e.created_ = false;
        // This place differs from the root's 0, 0, so EmitAttachAsRoot sends its operation again
        // once the node is recreated.
        e.lastAttach_ = AttachArgs{~0u, ~0u};
        e.dirty_ = DirtyAll;
    });
}

void Element::EmitAll(RenderBatch& batch, std::uint32_t dirty) {
    // On a fresh node default values are left out. An opacity of 1 is not sent then, but it is
    // sent after a change from 0.5 back to 1.
    const bool fresh = dirty == DirtyAll;
    if (dirty & DirtyName)
        if (!fresh || !name_.empty()) batch.push_back({OpCode::Name, id_, name_});
    if (dirty & DirtyBounds) batch.push_back({OpCode::Bounds, id_, layoutRect_});
    if (dirty & DirtyVisible)
        if (!fresh || !IsVisible()) batch.push_back({OpCode::Visible, id_, IsVisible()});
    if (dirty & DirtyOpacity)
        if (!fresh || opacity_ != 1) batch.push_back({OpCode::Opacity, id_, opacity_});
    if (dirty & DirtyZIndex)
        if (!fresh || zIndex_ != 0) batch.push_back({OpCode::ZIndex, id_, zIndex_});
    if (dirty & DirtyTransform)
        if (!fresh || transform_) batch.push_back({OpCode::Transform, id_, EffectiveTransform()});
    if (dirty & DirtyClip) {
        // An explicit clip wins over clipping to the bounds.
        std::optional<Geometry> clip = clip_;
        if (!clip && ClipsToBounds())
            clip = Geometry::FromRect({0, 0, layoutRect_.Width, layoutRect_.Height});
        if (!fresh || clip) batch.push_back({OpCode::Clip, id_, std::move(clip)});
    }
    // The subclass's own operations follow the common ones.
    EmitContent(batch, dirty);
}

void Element::EmitContent(RenderBatch&, std::uint32_t) {}

} // namespace toolkit
