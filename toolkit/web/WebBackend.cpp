/*
 * Carries render batches, measuring and page services from C++ into the page's script, and the
 * page's events back to the host. Outward calls go through the EM_JS functions, EM_ASM blocks or
 * emscripten::val. Inward calls arrive at the functions bound on Module at the end, with the
 * backend's address as a plain number that Self turns back into a reference. Until Connect has
 * supplied a host, events are dropped. Wakes form a loop: RequestWake keeps at most one scheduled
 * in the page, and OnWake clears it and then runs the host's turn, which may ask for the next.
 */
#include "toolkit/web/WebBackend.h"

#include "toolkit/core/Host.h"

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <stdexcept>

using emscripten::val;

namespace {

// clang-format off
// (clang-format would split the script's operators inside EM_JS.)

// Mounts the surface and routes the runtime's events to the backend at `self`.
EM_JS(void, tkw_mount, (const char* rootId, std::uintptr_t self), {
    var rt = window.UiRuntime;
    if (!rt) throw new Error("The page has not loaded libs/ui-runtime.js");
    rt.mount(UTF8ToString(rootId));
    var kinds = {down: 0, up: 1, move: 2, leave: 3, lost: 4};
    rt.setSink({
        mouse: function(type, x, y, left) { return Module.toolkitWebMouse(self, kinds[type], x, y, left); },
        wheel: function(x, y, dx, dy) { return Module.toolkitWebWheel(self, x, y, -dy); },
        key: function(type, code, modifiers, text) { return Module.toolkitWebKey(self, type == 'down', code, modifiers, text || ""); },
        text: function(id, value) { Module.toolkitWebText(self, id, value); },
        select: function(id, index) { Module.toolkitWebSelect(self, id, index); },
        focus: function(id) { Module.toolkitWebFocus(self, id); },
        draw: function() { Module.toolkitWebDraw(self); },
        resize: function(w, h) { Module.toolkitWebResize(self, w, h); }
    });
});

EM_JS(void, tkw_unmount, (), { window.UiRuntime.setSink(null); });

// The text comes from a string_view with no terminating zero, so its byte length goes along; the
// CSS text is a terminated C string and needs none.
EM_JS(double, tkw_advance, (const char* css, const char* text, int length), {
    return window.UiRuntime.advance(UTF8ToString(css), UTF8ToString(text, length));
});

EM_JS(double, tkw_line_height, (const char* css), { return window.UiRuntime.lineHeight(UTF8ToString(css)); });

EM_JS(void, tkw_apply, (const char* json, int length), { window.UiRuntime.apply(UTF8ToString(json, length)); });

// Returns the page's handle for the wake, which RequestWake stores and for which 0 means none
// pending. The `!!` turns a missing argument into false, as the binding expects a bool.
EM_JS(int, tkw_schedule, (std::uintptr_t self, double delay), {
    return window.UiRuntime.schedule(function(held) { Module.toolkitWebWake(self, !!held); }, delay);
});

EM_JS(void, tkw_cancel, (int handle), { window.UiRuntime.cancel(handle); });

// The page holds a request number and not the callback itself. The path is decoded before this
// returns, so the caller's string need not outlive the call.
EM_JS(void, tkw_fetch, (std::uintptr_t self, int request, const char* path), {
    window.UiRuntime.fetchText(UTF8ToString(path), function(text) {
        // A C++ string cannot be null, so failure travels as a separate flag: a failed fetch gives
        // false and "", an empty file gives true and "".
        Module.toolkitWebFetched(self, request, text != null, text == null ? "" : text);
    });
});

// clang-format on

toolkit::WebBackend& Self(std::uintptr_t self) {
    // The number must be the address of a backend that still exists, as nothing here can check it.
    return *reinterpret_cast<toolkit::WebBackend*>(self);
}

val Runtime() {
    return val::global("UiRuntime");
}

} // namespace

namespace toolkit {

// From here on the page holds this object's address, so the object must stay where it is; the
// header deletes copying for that. Events that come before Connect find host_ null and do nothing.
WebBackend::WebBackend(std::string rootId) : rootId_(std::move(rootId)) {
    tkw_mount(rootId_.c_str(), reinterpret_cast<std::uintptr_t>(this));
}

// The pending wake and the sink both hold this object's address, so both are withdrawn before the
// object goes.
WebBackend::~WebBackend() {
    if (wakeHandle_ != 0) tkw_cancel(wakeHandle_);
    tkw_unmount();
}

void WebBackend::Connect(Host& host) {
    host_ = &host;
}

// Asking for the same font again costs one comparison and builds no CSS text. The table is keyed
// by that text, so fonts that give the same CSS share their measurements. lastMetrics_ stays valid
// as the table grows, because unordered_map does not move its elements and no entry is erased.
// Callers also rely on the side effect: afterwards lastCss_ is the text of this font.
WebBackend::FontMetrics& WebBackend::MetricsOf(const Font& font) const {
    if (!lastMetrics_ || !(font == lastFont_)) {
        lastFont_ = font;
        lastCss_ = BatchEncoder::CssFont(font);
        lastMetrics_ = &fonts_[lastCss_];
    }
    return *lastMetrics_;
}

// Looks the words up before asking the page. The transparent hash lets a string_view be searched
// directly, so a known text costs no string copy.
double WebBackend::Advance(const Font& font, std::string_view text) const {
    if (text.empty()) return 0;
    auto& known = MetricsOf(font).Advances;
    if (const auto found = known.find(text); found != known.end()) return found->second;
    // MetricsOf has just set lastCss_ for this font, so it must have run before this call.
    const double width = tkw_advance(lastCss_.c_str(), text.data(), static_cast<int>(text.size()));
    // Bounded as the page's own cache is: a long session's words would pile up.
    if (known.size() > 50000) known.clear();
    // Added after the clearing, so the newest width survives it. The reference `known` stays good,
    // since clearing empties the table without replacing it.
    known.emplace(text, width);
    return width;
}

// Measured once for each CSS font. The optional tells "not measured yet" from a measured height of
// 0.
double WebBackend::LineHeight(const Font& font) const {
    FontMetrics& metrics = MetricsOf(font);
    if (!metrics.LineHeight) metrics.LineHeight = tkw_line_height(lastCss_.c_str());
    return *metrics.LineHeight;
}

// Encoding also marks fonts as declared, so the text of each batch has to reach the page in order:
// a later batch names those fonts by number alone.
void WebBackend::Apply(const RenderBatch& batch) {
    if (batch.empty()) return;
    const std::string json = encoder_.Encode(batch);
    tkw_apply(json.data(), static_cast<int>(json.size()));
}

double WebBackend::Now() const {
    return emscripten_get_now();
}

// Keeps a single wake, the earliest one needed. With a timeout pending for 500 and the clock at
// 200, a request for 600 returns, while one for 300 cancels the timeout and schedules a delay of
// 100. A request for 200 or earlier replaces it with a zero-delay wake.
void WebBackend::RequestWake(double atMs) {
    const double delay = atMs - Now();
    if (wakeHandle_ != 0) {
        // A queued zero-delay wake serves every request, and a timeout one for a later time only: a
        // timeout's task can wait behind queued input well past its time, while the turns an input
        // asks for must run within it (UiRuntime's runAskedTurns runs zero-delay wakes).
        if (wakeImmediate_ || (delay > 0 && wakeAt_ <= atMs)) return;
        tkw_cancel(wakeHandle_);
    }
    wakeAt_ = atMs;
    wakeImmediate_ = delay <= 0;
    wakeHandle_ = tkw_schedule(reinterpret_cast<std::uintptr_t>(this), wakeImmediate_ ? 0 : delay);
}

// The handle is cleared before the turn runs, because the turn may call RequestWake, which would
// otherwise take the wake now being served for one still pending and return.
void WebBackend::OnWake(bool held) {
    wakeHandle_ = 0;
    wakeImmediate_ = false;
    if (host_) host_->RunTurn(held ? Host::TurnEnd::Hold : Host::TurnEnd::Draw);
}

void WebBackend::OnDraw() {
    if (host_) host_->DrawHeldTurns();
}

Size WebBackend::HostSize() const {
    const val size = Runtime().call<val>("hostSize");
    return Size{size["w"].as<double>(), size["h"].as<double>()};
}

// Focuses the surface without scrolling the page to it. An exception stays inside the script and
// the C++ side is not told.
void WebBackend::FocusHost() {
    EM_ASM({
        try {
            window.UiRuntime.surface().focus({preventScroll : true});
        } catch (e) {
        }
    });
}

// The arguments travel as an array beside the snippet and are not spliced into it, so quotes or
// backslashes in a value need no escaping. The page answers with a pair: true and the value, or
// false and a message, which is thrown here as a runtime_error. A null or undefined value becomes
// nullopt.
std::optional<std::string> WebBackend::RunScript(std::string_view snippet,
                                                 std::span<const std::string> args) {
    val list = val::array();
    for (const std::string& a : args)
        list.call<void>("push", val(a));
    const val result = Runtime().call<val>("runScript", val(std::string(snippet)), list);
    if (!result[0].as<bool>()) throw std::runtime_error(result[1].as<std::string>());
    const val value = result[1];
    if (value.isNull() || value.isUndefined()) return std::nullopt;
    return value.as<std::string>();
}

void WebBackend::CallWindowFunction(std::string_view name) {
    Runtime().call<void>("callWindowFunction", val(std::string(name)));
}

// The copies give the script zero-terminated strings that live through the call. An empty target
// means "_self", the window the page is in.
void WebBackend::Navigate(std::string_view url, std::string_view target) {
    const std::string u(url);
    const std::string t(target.empty() ? "_self" : target);
    EM_ASM(
        {
            try {
                window.open(UTF8ToString($0), UTF8ToString($1));
            } catch (e) {
            }
        },
        u.c_str(), t.c_str());
}

void WebBackend::ToggleFullScreen() {
    Runtime().call<void>("toggleFullScreen");
}

void WebBackend::Log(std::string_view line) {
    val::global("console").call<void>("log", val(std::string(line)));
}

void WebBackend::Alert(std::string_view text) {
    val::global("window").call<void>("alert", val(std::string(text)));
}

std::string WebBackend::PlatformText() const {
    return val::global("navigator")["platform"].as<std::string>();
}

void WebBackend::PreloadImage(std::string_view url) {
    Runtime().call<void>("preloadImage", val(std::string(url)));
}

// The callback is stored before the page is asked, so an answer finds it under its number.
void WebBackend::FetchText(std::string_view path, std::function<void(std::optional<std::string>)> done) {
    const int request = nextFetch_++;
    fetches_.emplace(request, std::move(done));
    tkw_fetch(reinterpret_cast<std::uintptr_t>(this), request, std::string(path).c_str());
}

// The entry is taken out before the callback is queued, so a second answer for the same number
// finds nothing and is ignored. The result is handed over through BeginInvoke, from the host's
// queue and not inside the page's own callback. Without a host it is dropped.
void WebBackend::OnFetched(int request, bool ok, const std::string& text) {
    const auto found = fetches_.find(request);
    if (found == fetches_.end()) return;
    auto done = std::move(found->second);
    fetches_.erase(found);
    if (!host_) return;
    host_->BeginInvoke([done = std::move(done),
                        result = ok ? std::optional<std::string>(text) : std::nullopt] { done(result); });
}

// The numbers are those of the `kinds` table in tkw_mount; 4, a lost capture, takes the default
// branch. The node under the pointer is asked for after the event has been routed, so it reflects
// what the handlers changed.
NodeId WebBackend::OnMouse(int kind, double x, double y, bool leftButton) {
    if (!host_) return 0;
    const Point p{x, y};
    switch (kind) {
    case 0:
        host_->OnMouseDown(p);
        break;
    case 1:
        host_->OnMouseUp(p);
        break;
    case 2:
        host_->OnMouseMove(p, leftButton);
        break;
    case 3:
        host_->OnMouseLeaveSurface();
        break;
    default:
        host_->OnMouseCaptureLost();
        break;
    }
    return host_->NativeUnderPointer();
}

// tkw_mount negates the page's dy, so delta has the opposite sign to it.
bool WebBackend::OnWheel(double x, double y, double delta) {
    if (host_) host_->OnMouseWheel(Point{x, y}, delta);
    return false;
}

// The host's answer goes back to the page. The text matters for a key going down; a release
// ignores it.
bool WebBackend::OnKey(bool down, int keyCode, int modifiers, std::string text) {
    if (!host_) return false;
    const auto m = static_cast<std::uint8_t>(modifiers);
    return down ? host_->OnKeyDown(keyCode, m, std::move(text)) : host_->OnKeyUp(keyCode, m);
}

void WebBackend::OnText(NodeId node, const std::string& text) {
    if (host_) host_->OnTextChanged(node, text);
}

void WebBackend::OnSelect(NodeId node, int index) {
    if (host_) host_->OnSelectionChanged(node, index);
}

void WebBackend::OnFocus(NodeId node) {
    if (host_) host_->OnFocusChanged(node);
}

void WebBackend::OnResize(double width, double height) {
    if (host_) host_->OnResize(Size{width, height});
}

} // namespace toolkit

namespace {

// These free functions give the bindings a plain signature: the address first, then the event's
// values.
toolkit::NodeId Mouse(std::uintptr_t self, int kind, double x, double y, bool left) {
    return Self(self).OnMouse(kind, x, y, left);
}
bool Wheel(std::uintptr_t self, double x, double y, double delta) {
    return Self(self).OnWheel(x, y, delta);
}
bool Key(std::uintptr_t self, bool down, int code, int modifiers, std::string text) {
    return Self(self).OnKey(down, code, modifiers, std::move(text));
}
void Text(std::uintptr_t self, toolkit::NodeId id, std::string text) {
    Self(self).OnText(id, text);
}
void Select(std::uintptr_t self, toolkit::NodeId id, int index) {
    Self(self).OnSelect(id, index);
}
void Focus(std::uintptr_t self, toolkit::NodeId id) {
    Self(self).OnFocus(id);
}
void Resize(std::uintptr_t self, double w, double h) {
    Self(self).OnResize(w, h);
}
void Wake(std::uintptr_t self, bool held) {
    Self(self).OnWake(held);
}
void Draw(std::uintptr_t self) {
    Self(self).OnDraw();
}
void Fetched(std::uintptr_t self, int request, bool ok, std::string text) {
    Self(self).OnFetched(request, ok, text);
}

} // namespace

// The names must match the Module.toolkitWeb... calls in the scripts above. No compiler compares
// the two, so a mismatch shows up when the event first fires.
EMSCRIPTEN_BINDINGS(toolkit_web) {
    emscripten::function("toolkitWebMouse", &Mouse);
    emscripten::function("toolkitWebWheel", &Wheel);
    emscripten::function("toolkitWebKey", &Key);
    emscripten::function("toolkitWebText", &Text);
    emscripten::function("toolkitWebSelect", &Select);
    emscripten::function("toolkitWebFocus", &Focus);
    emscripten::function("toolkitWebResize", &Resize);
    emscripten::function("toolkitWebWake", &Wake);
    emscripten::function("toolkitWebDraw", &Draw);
    emscripten::function("toolkitWebFetched", &Fetched);
}
