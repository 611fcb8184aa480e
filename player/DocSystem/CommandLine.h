#pragma once

#include "toolkit/core/Brush.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/Panel.h"

#include "TypeAhead.h"

#include <functional>
#include <string>

namespace Morvanel::UI::DocSystem {

// The record of an entered line: the line as typed, or the one-character answer to a key request.
struct InputEventArgs {
    std::string TextEntered;
};

// What the document asks of the one command line (the Input control): it is placed behind the story
// text for every input request, in line or single-key mode, and raises InputEntered for each line.
class CommandLine {
public:
    virtual ~CommandLine() = default;

    // The control itself, as it stands in the story scroller's content panel.
    virtual toolkit::ElementPtr Element() = 0;
    // Places the control as the panel's last child (remembering the panel); where it stands aside at
    // the end of that panel it is shown again in place.
    virtual void AddInputToStackPanel(toolkit::Panel& hostPanel) = 0;
    // Takes the control off the panel it was placed in, if it is there: it may stand aside in it,
    // showing nothing and taking no keys, until the next placing; forgets the panel.
    virtual void RemoveInputFromStackPanel() = 0;
    virtual void SetModeNormal() = 0;
    virtual void SetModeKeyPress() = 0;
    virtual bool EnableInput() const = 0;
    virtual void SetEnableInput(bool enable) = 0;
    virtual void SetFocus() = 0;
    // Empties the text box (a line that does not go on to the story).
    virtual void ClearText() = 0;
    virtual void SetForeground(toolkit::BrushPtr brush) = 0;
    // The box holds no text.
    virtual bool IsEmpty() const = 0;
    // The element that holds the focus while the reader types into the line.
    virtual const toolkit::Element* KeyTarget() const = 0;
    // A key typed ahead, taken as if pressed in the box: a character goes in at the end, Backspace
    // takes the last one out, Enter (or any key in single-key mode) enters the line.
    virtual void TypeKey(const TypedKey& key) = 0;

    toolkit::Event<CommandLine&, const InputEventArgs&> InputEntered;
    // Whether the line takes the keys pressed in it now; when it answers false they pass on
    // untouched, to the document's type-ahead. Unset: it always does.
    std::function<bool()> TakesKeys;
};

} // namespace Morvanel::UI::DocSystem
