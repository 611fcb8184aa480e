#pragma once

// The host's focus rule for modal layers (ModalLayer.h). The layer on view that is drawn on top of the
// others is the active one: Tab and Shift+Tab cycle among its tab stops in tree order (the order the
// views are built in reading order), nothing outside it takes the focus, a key pressed in it stays in
// it (its release too), and an Enter or Escape nothing inside took presses its default or cancel
// button, unless the focused control keeps that key (Element::TakesOwnKey). Each layer remembers where the
// focus was when it came; when it leaves the view the focus goes back there.
//
// The layers are known from the tree: an element with a ModalLayer joins when it joins the host's tree.
// Nothing is told when a layer is shown or hidden: the host reconciles (Sync) at the end of each turn
// and before each focus change and key.

#include "Element.h"

#include <memory>
#include <optional>
#include <vector>

namespace toolkit {

class Host;

enum class TabDirection : std::uint8_t { Forward, Backward };

class ModalLayers {
public:
    void Register(Element& layer);

    // The active layer, or nullptr when none is on view.
    Element* Active(const Host& host) const;
    // Whether the element may take the focus and the keys now: no layer is active, or it lies in the
    // active one.
    bool Admits(const Host& host, const Element* e) const;

    // Brings the remembered layers up to date with those on view and says where the focus must go:
    // nothing when it stays, nullptr when to no element.
    std::optional<Element*> Sync(const Host& host, Element* focused);

    // The tab stop after (or before) `from` among the layer's (the layer itself is none of them),
    // cycling; `from` outside them gives the first (or last). nullptr when the layer has none.
    static Element* NextTabStop(Element& layer, const Element* from, TabDirection direction);
    // Where the focus goes when the layer comes on view.
    static Element* FirstFocus(Element& layer);
    // Whether e is the layer or lies in it.
    static bool Contains(const Element& layer, const Element* e);

    // A key went down in that layer (nullptr: in none): its release goes there too.
    void KeyDown(int key, const Element* layer);
    // For a release: whether its key down was taken by a layer, and that layer if it is still there.
    struct Release {
        bool InLayer = false;
        std::shared_ptr<Element> Layer;
    };
    Release TakeRelease(int key);

private:
    struct Entry {
        std::weak_ptr<Element> Layer;
        // The focus before the layer came (none when another layer took it over).
        std::weak_ptr<Element> FocusBefore;
    };
    std::vector<std::shared_ptr<Element>> OnView(const Host& host) const;

    std::vector<std::weak_ptr<Element>> known_;
    // The layers on view at the last Sync, in the order they came.
    std::vector<Entry> open_;
    std::vector<std::pair<int, std::weak_ptr<Element>>> held_;
};

} // namespace toolkit
