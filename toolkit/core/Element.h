#pragma once

// The base of every element of the retained tree. An element has layout inputs (size, margin,
// alignment), display state (visibility, opacity, transform, clip, cursor, z-index), layout results
// (desired size, laid-out box) and events. Elements are held by std::shared_ptr; a parent holds its
// children, a child knows its parent by a plain pointer. An element has at most one parent.
//
// Changes only mark the element dirty; the Host lays out and sends what changed to the backend once
// per dispatcher turn. Layout results (ActualWidth, LayoutRect) are those of the last layout pass;
// TextBlock measures its text synchronously (TextBlock::TextWidth/TextHeight).

#include "Brush.h"
#include "Enums.h"
#include "Event.h"
#include "Geometry.h"
#include "InputArgs.h"
#include "Matrix.h"
#include "ModalLayer.h"
#include "Primitives.h"
#include "RenderOp.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class Host;
class Element;
struct Style;
using ElementPtr = std::shared_ptr<Element>;

struct SizeChangedEventArgs {
    Size PreviousSize;
    Size NewSize;
};

// What only a Host can make: the calls an element takes from its host alone.
class HostKey {
    friend class Host;
    HostKey() = default;
};

// What only an Element can make: the calls a host takes from the elements of its tree alone.
class ElementKey {
    friend class Element;
    ElementKey() = default;
};

class Element : public std::enable_shared_from_this<Element> {
public:
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    virtual ~Element();

    const std::string& Name() const { return name_; }
    void SetName(std::string name);

    // Size: Auto (NaN) or a fixed value in px.
    double Width() const { return width_; }
    void SetWidth(double v);
    double Height() const { return height_; }
    void SetHeight(double v);
    double MinWidth() const { return minWidth_; }
    void SetMinWidth(double v);
    double MinHeight() const { return minHeight_; }
    void SetMinHeight(double v);
    double MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(double v);
    double MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(double v);
    const Thickness& Margin() const { return margin_; }
    void SetMargin(const Thickness& m);
    toolkit::HorizontalAlignment HorizontalAlignment() const { return hAlign_; }
    void SetHorizontalAlignment(toolkit::HorizontalAlignment a);
    toolkit::VerticalAlignment VerticalAlignment() const { return vAlign_; }
    void SetVerticalAlignment(toolkit::VerticalAlignment a);

    // Display.
    toolkit::Visibility Visibility() const { return visibility_; }
    void SetVisibility(toolkit::Visibility v);
    bool IsVisible() const { return visibility_ == Visibility::Visible; }
    // Whether it is in a shown tree and it and all its ancestors are visible.
    bool IsVisibleInTree() const;
    double Opacity() const { return opacity_; }
    void SetOpacity(double v);
    toolkit::Cursor Cursor() const { return cursor_; }
    void SetCursor(toolkit::Cursor c);
    // The render transform, applied about RenderTransformOrigin (relative to the laid-out box).
    // It does not affect layout.
    const std::optional<Matrix>& RenderTransform() const { return transform_; }
    void SetRenderTransform(std::optional<Matrix> m);
    void SetRenderTransform(const CompositeTransform& t) { SetRenderTransform(t.ToMatrix()); }
    Point RenderTransformOrigin() const { return origin_; }
    void SetRenderTransformOrigin(Point relative);
    // Clip in local px, before the render transform; none = no clip.
    const std::optional<Geometry>& Clip() const { return clip_; }
    void SetClip(std::optional<Geometry> g);
    bool IsHitTestVisible() const { return hitTestVisible_; }
    void SetIsHitTestVisible(bool v) { hitTestVisible_ = v; }
    // Later siblings are on top; a higher ZIndex is on top of a lower one.
    int ZIndex() const { return zIndex_; }
    void SetZIndex(int z);
    bool IsTabStop() const { return tabStop_; }
    void SetIsTabStop(bool v) { tabStop_ = v; }
    // Makes the element a modal layer while it is on view (ModalLayer.h); none = an ordinary element.
    const ModalLayer* Modal() const { return modal_.get(); }
    void SetModal(std::optional<ModalLayer> modal);

    // Attached layout values used by Grid and Canvas (see Grid::SetRow, Canvas::SetLeft).
    int GridRow() const { return row_; }
    int GridColumn() const { return column_; }
    int GridRowSpan() const { return rowSpan_; }
    int GridColumnSpan() const { return columnSpan_; }
    double CanvasLeft() const { return left_; }
    double CanvasTop() const { return top_; }
    void SetGridCell(int row, int column, int rowSpan, int columnSpan);
    void SetCanvasPosition(double left, double top);

    // Applies a style's setters (and, for controls, its visual states).
    virtual void SetStyle(const std::shared_ptr<const Style>& style);

    // Tree.
    Element* Parent() const { return parent_; }
    // The host this element is shown by, or nullptr when it is not in a shown tree.
    Host* GetHost() const { return host_; }
    bool IsInTree() const { return host_ != nullptr; }
    NodeId Id() const { return id_; }
    template <class T> T* As() { return dynamic_cast<T*>(this); }
    template <class T> const T* As() const { return dynamic_cast<const T*>(this); }
    // The element with that name in this subtree (this one included), or nullptr.
    Element* FindName(std::string_view name);
    // The walk of this subtree: f on this element, then on each visual child's subtree in drawing
    // order, until f returns true; returns the element where it stopped, or nullptr.
    template <class F> Element* FindInSubtree(F&& f);
    template <class F> void ForEachInSubtree(F&& f) {
        FindInSubtree([&](Element& e) {
            f(e);
            return false;
        });
    }

    // Layout.
    void Measure(Size available);
    void Arrange(const Rect& finalRect);
    void InvalidateMeasure();
    void InvalidateArrange();
    // Runs the host's layout pass now (no-op outside a shown tree).
    void UpdateLayout();
    Size DesiredSize() const { return desired_; }
    // The laid-out box relative to the parent's box.
    const Rect& LayoutRect() const { return layoutRect_; }
    Size RenderSize() const { return {layoutRect_.Width, layoutRect_.Height}; }
    virtual double ActualWidth() const { return layoutRect_.Width; }
    virtual double ActualHeight() const { return layoutRect_.Height; }

    // Maps local coordinates of this element to those of `other` (an ancestor, any element of the same
    // tree, or nullptr = the surface), through layout offsets and render transforms.
    Matrix TransformToVisual(const Element* other) const;
    Matrix LocalToSurface() const;
    // Local coordinates to the parent's: the layout offset and the render transform.
    Matrix LocalToParent() const;

    // Input state.
    bool CaptureMouse();
    void ReleaseMouseCapture();
    bool HasMouseCapture() const;
    bool Focus();
    bool IsFocused() const;
    bool IsMouseOver() const { return mouseOver_; }
    // Asks each scrolling ancestor to show the element (OnBringIntoView).
    void BringIntoView();

    // Events. Mouse down/up/move/wheel and keys bubble to the parents until Handled; enter and leave
    // are raised on each element the pointer enters or leaves, without bubbling.
    Event<> Loaded;
    Event<> Unloaded;
    Event<const SizeChangedEventArgs&> SizeChanged;
    Event<MouseButtonEventArgs&> MouseLeftButtonDown;
    Event<MouseButtonEventArgs&> MouseLeftButtonUp;
    Event<MouseEventArgs&> MouseMove;
    Event<MouseEventArgs&> MouseEnter;
    Event<MouseEventArgs&> MouseLeave;
    Event<MouseWheelEventArgs&> MouseWheel;
    Event<> LostMouseCapture;
    Event<KeyEventArgs&> KeyDown;
    Event<KeyEventArgs&> KeyUp;
    Event<> GotFocus;
    Event<> LostFocus;

    // Backend-facing: which node this element draws into.
    virtual NodeKind Kind() const { return NodeKind::Box; }

    // Visual children in drawing order (content, then any parts an element draws itself).
    virtual std::size_t VisualChildCount() const { return 0; }
    virtual Element* VisualChild(std::size_t) const { return nullptr; }

    // Whether the element itself (not its children) takes the mouse at this local point.
    virtual bool HitTestSelf(Point local) const;
    // Whether the element can take the keyboard focus now.
    virtual bool CanFocus() const;
    // Whether children outside the element's box are cut off (the scroll viewer's viewport).
    virtual bool ClipsToBounds() const { return false; }
    // Whether the focused element keeps this key from its modal layer's Enter and Escape.
    virtual bool TakesOwnKey(int /*key*/) const { return false; }
    // A key typed for the focused element that its node did not take (the page's focus was not
    // there yet, or the key was typed ahead): whether the element took it as typed.
    virtual bool TypeKey(int /*key*/, std::string_view /*text*/) { return false; }
    // From the backend: the user edited the element's node (its text, or the item chosen).
    virtual void OnNodeText(std::string /*text*/) {}
    // An edit of the node that the element may not take now (it lies under a modal layer): the node
    // shows the element's own text again. Returns what the edit added at the end, for the focus.
    virtual std::string RefuseNodeText(std::string_view /*text*/) { return {}; }
    virtual void OnNodeSelection(int /*index*/) {}

    // For the host alone: showing a root, the pointer's over state, the layout events owed.
    void AttachAsRoot(Host& host, HostKey) { AttachTo(&host); }
    void DetachAsRoot(HostKey) { DetachFromHost(); }
    void SetMouseOver(bool over, HostKey) { mouseOver_ = over; }
    // Whether Loaded is owed since the element joined a shown tree; it is owed once.
    bool TakeLoaded(HostKey);
    // The change of the laid-out size since the last one taken, if any.
    std::optional<SizeChangedEventArgs> TakeSizeChange(HostKey);
    // Whether the host's list of sizes to report holds the element (once at most).
    bool InSizeChangedList() const { return inSizeChangedList_; }
    void SetInSizeChangedList(bool in, HostKey) { inSizeChangedList_ = in; }

    // Render synchronisation, for the host's flush. A changed element is in the host's render queue
    // once until the flush; its node is created once, then placed among its siblings and sent what
    // changed, each over all queued elements in that order.
    bool HasNode() const { return created_; }
    bool InRenderQueue() const { return inDirtyList_; }
    // Where in the host's render queue the element stands while it is in it.
    std::size_t RenderQueueSlot() const { return renderSlot_; }
    void LeaveRenderQueue(HostKey) { inDirtyList_ = false; }
    void EmitCreate(RenderBatch& batch, HostKey);
    // The root's node goes into the surface.
    void EmitAttachAsRoot(RenderBatch& batch, HostKey);
    // Places the nodes of the children whose place changed, when the children changed.
    void EmitChildOrder(RenderBatch& batch, HostKey);
    void EmitChanges(RenderBatch& batch, HostKey);
    // The subtree's nodes are gone: shown again, it is created afresh.
    void ForgetNodes(HostKey);

protected:
    Element();

    virtual Size MeasureOverride(Size available);
    virtual Size ArrangeOverride(Size finalSize);
    // A descendant asks to be seen: a scrolling element scrolls to it.
    virtual void OnBringIntoView(const Element& /*descendant*/) {}
    // Emits the kind-specific properties named by the dirty bits.
    virtual void EmitContent(RenderBatch& batch, std::uint32_t dirty);

    // Dirty bits: what must be sent again.
    enum DirtyBits : std::uint32_t {
        DirtyBounds = 1u << 0,
        DirtyVisible = 1u << 1,
        DirtyOpacity = 1u << 2,
        DirtyZIndex = 1u << 3,
        DirtyTransform = 1u << 4,
        DirtyClip = 1u << 5,
        DirtyChildren = 1u << 6,
        DirtyBackground = 1u << 7,
        DirtyBorder = 1u << 8,
        DirtyFill = 1u << 9,
        DirtyStroke = 1u << 10,
        DirtyShape = 1u << 11, // radius, path data
        DirtyText = 1u << 12,
        DirtyInput = 1u << 13,
        DirtyValue = 1u << 14,
        DirtyImage = 1u << 15,
        DirtyItems = 1u << 16,
        DirtySelected = 1u << 17,
        DirtyEnabled = 1u << 18,
        DirtyTooltip = 1u << 19,
        DirtyName = 1u << 20,
        DirtyAll = 0xFFFFFFFFu,
    };
    void MarkDirty(std::uint32_t bits);

    // Children management for containers: enforces the single-parent rule (throws
    // std::invalid_argument "Element is already the child of another element.") and attaches the
    // child to this element's host.
    void AdoptChild(Element& child);
    void OrphanChild(Element& child);
    // A container calls this after its list of visual children changed.
    void VisualChildrenChanged();
    // Puts `e` into a one-child slot (nullptr empties it), with the single-parent rule.
    void ReplaceChild(ElementPtr& slot, ElementPtr e);
    // Background and border operations of a box (fresh nodes get only what is set).
    void EmitChrome(RenderBatch& batch, std::uint32_t dirty, const BrushPtr& background,
                    const BrushPtr& borderBrush, const Thickness& thickness, double radius) const;

    static void ArrangeChild(Element& child, const Rect& r) { child.Arrange(r); }
    // Whether the last layout pass is still valid for this element (it is shown and unchanged since).
    bool IsLayoutValid() const { return host_ && hasMeasured_ && !measureDirty_ && !arrangeDirty_; }

private:
    friend class MouseEventArgs;

    void AttachTo(Host* host);
    void DetachFromHost();
    void QueueForRender();
    // Drops this element from the host's lists (it leaves the tree or dies).
    void LeaveHost();
    void EmitAll(RenderBatch& batch, std::uint32_t dirty);
    std::optional<Matrix> EffectiveTransform() const;

    std::string name_;
    double width_ = Auto, height_ = Auto;
    double minWidth_ = 0, minHeight_ = 0, maxWidth_ = Infinity, maxHeight_ = Infinity;
    Thickness margin_;
    toolkit::HorizontalAlignment hAlign_ = HorizontalAlignment::Stretch;
    toolkit::VerticalAlignment vAlign_ = VerticalAlignment::Stretch;
    toolkit::Visibility visibility_ = Visibility::Visible;
    double opacity_ = 1;
    toolkit::Cursor cursor_ = Cursor::Unset;
    std::optional<Matrix> transform_;
    Point origin_;
    std::optional<Geometry> clip_;
    bool hitTestVisible_ = true;
    bool tabStop_ = false;
    std::unique_ptr<const ModalLayer> modal_;
    int zIndex_ = 0;
    int row_ = 0, column_ = 0, rowSpan_ = 1, columnSpan_ = 1;
    double left_ = 0, top_ = 0;

    Element* parent_ = nullptr;
    Host* host_ = nullptr;
    NodeId id_ = 0;

    // Layout state.
    bool measureDirty_ = true;
    bool arrangeDirty_ = true;
    bool hasMeasured_ = false;
    Size lastAvailable_;
    Size desired_;
    Size unclippedDesired_;
    Rect lastFinalRect_;
    Rect layoutRect_;
    Size lastReportedSize_;

    // Render state.
    bool created_ = false;
    bool inDirtyList_ = false;
    std::size_t renderSlot_ = 0;
    bool inSizeChangedList_ = false;
    bool loadedPending_ = false;
    bool mouseOver_ = false;
    std::uint32_t dirty_ = 0;
    AttachArgs lastAttach_{~0u, ~0u};
    // Where the node stood among its parent's (lastAttach_.Parent) when the backend was last told their
    // order.
    std::size_t drawnIndex_ = 0;
};

template <class F> Element* Element::FindInSubtree(F&& f) {
    if (f(*this)) return this;
    for (std::size_t i = 0, n = VisualChildCount(); i < n; ++i)
        if (Element* c = VisualChild(i))
            if (Element* found = c->FindInSubtree(f)) return found;
    return nullptr;
}

} // namespace toolkit
