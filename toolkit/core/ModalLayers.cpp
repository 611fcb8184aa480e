#include "ModalLayers.h"

#include "Host.h"

#include <algorithm>

namespace toolkit {

namespace {

std::vector<const Element*> PathFromRoot(const Element& e) {
    std::vector<const Element*> path;
    for (const Element* a = &e; a; a = a->Parent())
        path.push_back(a);
    std::reverse(path.begin(), path.end());
    return path;
}

std::size_t ChildIndex(const Element& parent, const Element& child) {
    for (std::size_t i = 0, n = parent.VisualChildCount(); i < n; ++i)
        if (parent.VisualChild(i) == &child) return i;
    return 0;
}

// Whether `a` is drawn over `b`: a descendant over its ancestor; else, under their closest common
// ancestor, the child with the higher z-index, then the later one (as the hit test orders them).
bool DrawnAbove(const Element& a, const Element& b) {
    const auto pa = PathFromRoot(a), pb = PathFromRoot(b);
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i])
        ++i;
    if (i == pb.size()) return i < pa.size(); // b is an ancestor of a
    if (i == pa.size() || i == 0) return false;
    const Element& parent = *pa[i - 1];
    const auto key = [&parent](const Element& child) {
        return std::pair{child.ZIndex(), ChildIndex(parent, child)};
    };
    return key(*pa[i]) > key(*pb[i]);
}

} // namespace

bool ModalLayers::Contains(const Element& layer, const Element* e) {
    for (; e; e = e->Parent())
        if (e == &layer) return true;
    return false;
}

void ModalLayers::Register(Element& layer) {
    for (const auto& known : known_)
        if (known.lock().get() == &layer) return;
    known_.push_back(layer.weak_from_this());
}

std::vector<std::shared_ptr<Element>> ModalLayers::OnView(const Host& host) const {
    std::vector<std::shared_ptr<Element>> layers;
    for (const auto& known : known_) {
        auto layer = known.lock();
        if (layer && layer->GetHost() == &host && layer->Modal() && layer->IsVisibleInTree())
            layers.push_back(std::move(layer));
    }
    std::sort(layers.begin(), layers.end(), [](const auto& a, const auto& b) { return DrawnAbove(*b, *a); });
    return layers;
}

Element* ModalLayers::Active(const Host& host) const {
    const auto layers = OnView(host);
    return layers.empty() ? nullptr : layers.back().get();
}

bool ModalLayers::Admits(const Host& host, const Element* e) const {
    const Element* active = Active(host);
    return !active || Contains(*active, e);
}

std::optional<Element*> ModalLayers::Sync(const Host& host, Element* focused) {
    std::erase_if(known_, [](const auto& known) { return known.expired(); });
    const auto onView = OnView(host);
    const auto isOnView = [&onView](const std::shared_ptr<Element>& layer) {
        return layer && std::find(onView.begin(), onView.end(), layer) != onView.end();
    };

    // Layers that left the view, the last to come first: a focus inside one goes back where it was
    // before that layer came (through each closed layer it lay in).
    std::shared_ptr<Element> backHold;
    Element* back = focused;
    std::shared_ptr<Element> closedAround;
    for (std::size_t i = open_.size(); i-- > 0;) {
        auto layer = open_[i].Layer.lock();
        if (isOnView(layer)) continue;
        if (!back || (layer && Contains(*layer, back))) {
            backHold = open_[i].FocusBefore.lock();
            back = backHold.get();
            closedAround = layer;
        }
        open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Layers that came, the lowest first: the first remembers where the focus was; one that comes over
    // another at the same time gives the focus back to the one under it.
    bool first = true;
    for (const auto& layer : onView) {
        const bool known = std::any_of(open_.begin(), open_.end(),
                                       [&layer](const Entry& e) { return e.Layer.lock() == layer; });
        if (known) continue;
        Entry entry{layer, {}};
        if (first && back && !Contains(*layer, back)) entry.FocusBefore = back->weak_from_this();
        first = false;
        open_.push_back(std::move(entry));
    }

    if (!onView.empty()) {
        Element& active = *onView.back();
        if (focused && Contains(active, focused) && focused->CanFocus()) return std::nullopt;
        if (back && Contains(active, back) && back->CanFocus()) return back;
        Element* target = FirstFocus(active);
        if (target == focused) return std::nullopt;
        return target;
    }
    if (back == focused) return std::nullopt;
    if (back && back->CanFocus()) return back;
    // Nowhere to go back to: the nearest ancestor of the closed layer that takes the focus, so that
    // keys still bubble through the surface's handlers.
    for (Element* e = closedAround ? closedAround->Parent() : nullptr; e; e = e->Parent())
        if (e->CanFocus()) return e;
    return nullptr;
}

Element* ModalLayers::NextTabStop(Element& layer, const Element* from, TabDirection direction) {
    std::vector<Element*> stops;
    layer.ForEachInSubtree([&stops, &layer](Element& e) {
        if (&e != &layer && e.CanFocus()) stops.push_back(&e);
    });
    if (stops.empty()) return nullptr;
    const auto at = std::find(stops.begin(), stops.end(), from);
    const bool forward = direction == TabDirection::Forward;
    if (at == stops.end()) return forward ? stops.front() : stops.back();
    const std::size_t i = static_cast<std::size_t>(at - stops.begin()), n = stops.size();
    return stops[forward ? (i + 1) % n : (i + n - 1) % n];
}

Element* ModalLayers::FirstFocus(Element& layer) {
    if (const ModalLayer* modal = layer.Modal())
        if (const auto first = modal->FirstFocus.lock())
            if (Contains(layer, first.get()) && first->CanFocus()) return first.get();
    if (layer.CanFocus()) return &layer;
    return NextTabStop(layer, nullptr, TabDirection::Forward);
}

void ModalLayers::KeyDown(int key, const Element* layer) {
    std::erase_if(held_, [key](const auto& held) { return held.first == key; });
    if (layer) held_.emplace_back(key, std::const_pointer_cast<Element>(layer->shared_from_this()));
}

ModalLayers::Release ModalLayers::TakeRelease(int key) {
    for (auto it = held_.begin(); it != held_.end(); ++it)
        if (it->first == key) {
            Release release{true, it->second.lock()};
            held_.erase(it);
            return release;
        }
    return {};
}

} // namespace toolkit
