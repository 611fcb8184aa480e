#pragma once

#include "Brush.h"
#include "Element.h"

#include <memory>
#include <vector>

namespace toolkit {

class Panel;

// The ordered children of a panel (later = drawn on top). Adding an element that already has a
// parent throws std::invalid_argument.
class ElementCollection {
public:
    explicit ElementCollection(Panel& owner) : owner_(owner) {}

    void Add(ElementPtr child);
    void Insert(std::size_t index, ElementPtr child);
    bool Remove(const Element& child);
    void RemoveAt(std::size_t index);
    void Clear();
    // -1 when the element is not a child.
    int IndexOf(const Element& child) const;
    bool Contains(const Element& child) const { return IndexOf(child) >= 0; }
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const ElementPtr& operator[](std::size_t i) const { return items_.at(i); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    Panel& owner_;
    std::vector<ElementPtr> items_;
};

// A container of any number of children. A null background lets the mouse through to what lies
// below; any brush, even a transparent one, takes it.
class Panel : public Element {
public:
    ~Panel() override;

    ElementCollection& Children() { return children_; }
    const ElementCollection& Children() const { return children_; }

    const BrushPtr& Background() const { return background_; }
    void SetBackground(BrushPtr b);

    std::size_t VisualChildCount() const override { return children_.Count(); }
    Element* VisualChild(std::size_t i) const override { return children_[i].get(); }
    bool HitTestSelf(Point local) const override;

protected:
    Panel() : children_(*this) {}
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;

private:
    friend class ElementCollection;
    ElementCollection children_;
    BrushPtr background_;
};

} // namespace toolkit
