#pragma once

// What a backend gives the core. The core (Host) owns layout, hit testing, routing, animation and the
// dispatcher; a backend only measures text, draws batches of node operations, keeps time, wakes the
// host, and passes on the page services the player uses. Two backends exist: the web one (DOM +
// ui-runtime.js) and the headless one for native tests.
//
// The backend drives the host from the other side by calling Host::RunTurn() when a requested wake-up
// time has come, and the Host::On... input entry points when the user does something.

#include "Font.h"
#include "Primitives.h"
#include "RenderOp.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace toolkit {

// Text measurement, synchronous. Widths include trailing spaces; text is UTF-8 without line breaks.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double Advance(const Font& font, std::string_view text) const = 0;
    // The height of one line of this font; drawn lines use exactly this height.
    virtual double LineHeight(const Font& font) const = 0;
};

// Receives the node operations of one dispatcher turn (see RenderOp.h).
class RenderSink {
public:
    virtual ~RenderSink() = default;
    virtual void Apply(const RenderBatch& batch) = 0;
};

// Clock, wake-ups and the services of the page.
class Platform {
public:
    virtual ~Platform() = default;

    // Milliseconds since an arbitrary start, monotonic (the headless clock is virtual).
    virtual double Now() const = 0;
    // Call Host::RunTurn() at time `atMs` or soon after; a later request replaces an earlier one only
    // if it is earlier. `atMs` <= Now() means as soon as possible (a new turn, never re-entrantly).
    virtual void RequestWake(double atMs) = 0;

    // Size of the area the root is drawn into (0 x 0 when unknown yet).
    virtual Size HostSize() const = 0;
    // Give the keyboard focus to the page's host element; failures are ignored.
    virtual void FocusHost() = 0;

    // Runs a short script snippet of the page with its arguments bound to $0, $1, ... as values; the
    // result as text (numbers in their script text form) or none for null/undefined. Throws
    // std::runtime_error when the snippet fails. The headless backend understands the local-storage
    // snippets only.
    virtual std::optional<std::string> RunScript(std::string_view snippet,
                                                 std::span<const std::string> args) = 0;
    // Calls the page's window function of that name without arguments; every failure is ignored.
    virtual void CallWindowFunction(std::string_view name) = 0;
    virtual void Navigate(std::string_view url, std::string_view target) = 0;
    virtual void ToggleFullScreen() = 0;
    // One line to the console.
    virtual void Log(std::string_view line) = 0;
    // A modal message box with one text.
    virtual void Alert(std::string_view text) = 0;
    virtual bool IsDebuggerAttached() const = 0;
    // The browser's platform text (navigator.platform); headless gives "Headless".
    virtual std::string PlatformText() const = 0;
    // A picture of the page's origin that is about to be drawn: the page may start loading it now, so
    // that it is in when its node is. Only a hint; the headless backend records it.
    virtual void PreloadImage(std::string_view url) = 0;
    // Fetches a text file of the page's origin; `done` runs on a later turn with the text, or with
    // none when the fetch failed.
    virtual void FetchText(std::string_view path, std::function<void(std::optional<std::string>)> done) = 0;
};

// A complete backend.
class Backend : public TextMetrics, public RenderSink, public Platform {};

} // namespace toolkit
