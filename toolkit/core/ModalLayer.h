#pragma once

// What makes an element a modal layer (a dialog, a veil over the page, a panel over a form): while it
// is on view it holds the keyboard. The host keeps the rule (ModalLayers.h); the element only carries
// these values (Element::SetModal).

#include <memory>

namespace toolkit {

class Button;
class Element;

struct ModalLayer {
    // Pressed by an Enter that nothing inside the layer took; none = Enter does nothing more.
    std::weak_ptr<Button> DefaultButton;
    // Pressed by an Escape that nothing inside the layer took.
    std::weak_ptr<Button> CancelButton;
    // Where the focus goes when the layer comes on view. None (or one that cannot take it now): the
    // layer itself when it is a tab stop (then no control of it answers a key typed before the reader
    // moves to one; Tab never comes back to the layer), else its first tab stop.
    std::weak_ptr<Element> FirstFocus;
};

} // namespace toolkit
