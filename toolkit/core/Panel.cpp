/*
 * Edits a panel's child list and keeps the children's parent links in step with it. Add goes
 * through Insert and Remove through RemoveAt; these two and Clear adopt or orphan the children,
 * then tell the owner that its visual children changed.
 */
#include "Panel.h"

#include <algorithm>
#include <stdexcept>

namespace toolkit {

void ElementCollection::Add(ElementPtr child) {
    Insert(items_.size(), std::move(child));
}

void ElementCollection::Insert(std::size_t index, ElementPtr child) {
    if (!child) throw std::invalid_argument("A child element cannot be null.");
    if (index > items_.size()) throw std::out_of_range("Child index out of range.");
    // Adoption throws for an element that already has a parent, so it comes before the insertion:
    // the list is then still unchanged.
    owner_.AdoptChild(*child);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    owner_.VisualChildrenChanged();
}

bool ElementCollection::Remove(const Element& child) {
    const int i = IndexOf(child);
    if (i < 0) return false;
    RemoveAt(static_cast<std::size_t>(i));
    return true;
}

void ElementCollection::RemoveAt(std::size_t index) {
    if (index >= items_.size()) throw std::out_of_range("Child index out of range.");
    // Moving the pointer out keeps the child alive past the erase, for OrphanChild.
    ElementPtr child = std::move(items_[index]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    owner_.OrphanChild(*child);
    owner_.VisualChildrenChanged();
}

void ElementCollection::Clear() {
    std::vector<ElementPtr> old;
    // The list is already empty while the children are orphaned, and `old` keeps them alive until
    // the owner has been told.
    old.swap(items_);
    for (auto& c : old)
        owner_.OrphanChild(*c);
    owner_.VisualChildrenChanged();
}

int ElementCollection::IndexOf(const Element& child) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &child) return static_cast<int>(i);
    return -1;
}

// Children held elsewhere can outlive the panel, so their link to it is cut here.
Panel::~Panel() {
    for (const auto& c : children_)
        OrphanChild(*c);
}

void Panel::SetBackground(BrushPtr b) {
    if (background_ == b) return;
    background_ = std::move(b);
    MarkDirty(DirtyBackground);
}

bool Panel::HitTestSelf(Point local) const {
    return background_ && Rect{0, 0, LayoutRect().Width, LayoutRect().Height}.Contains(local);
}

void Panel::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    // A panel has no edge: a new node sends none, and no change of the panel marks one.
    EmitChrome(batch, dirty, background_, nullptr, {}, 0);
}

} // namespace toolkit
