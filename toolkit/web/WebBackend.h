#pragma once

// The DOM backend: draws the host's batches through ui-runtime.js into the page's root division,
// measures text with the page's canvas and line-height probe, keeps time with the browser's clock,
// and passes the page's mouse, key, wheel, focus and text-box events into the host's routing.
// Emscripten only; the page must have loaded ui-runtime.js (and awaited UiRuntime.ready) first.

#include "toolkit/core/Backend.h"
#include "toolkit/web/BatchEncoder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace toolkit {

class Host;

class WebBackend final : public Backend {
public:
    // Mounts the drawing surface into the division with this id.
    explicit WebBackend(std::string rootId = "uiroot");
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The host whose turns and input this backend drives (set once the host exists).
    void Connect(Host& host);

    double Advance(const Font& font, std::string_view text) const override;
    double LineHeight(const Font& font) const override;
    void Apply(const RenderBatch& batch) override;

    double Now() const override;
    void RequestWake(double atMs) override;
    Size HostSize() const override;
    void FocusHost() override;
    std::optional<std::string> RunScript(std::string_view snippet,
                                         std::span<const std::string> args) override;
    void CallWindowFunction(std::string_view name) override;
    void Navigate(std::string_view url, std::string_view target) override;
    void ToggleFullScreen() override;
    void Log(std::string_view line) override;
    void Alert(std::string_view text) override;
    bool IsDebuggerAttached() const override { return false; }
    std::string PlatformText() const override;
    void FetchText(std::string_view path, std::function<void(std::optional<std::string>)> done) override;
    void PreloadImage(std::string_view url) override;

    // Entry points of the page's events (called through the bindings in WebBackend.cpp).
    // `held`: the page runs more wakes in this task (an input's turns) and then calls OnDraw.
    void OnWake(bool held);
    void OnDraw();
    // Returns the node of the native control that takes the browser's pointer there (0 = none).
    NodeId OnMouse(int kind, double x, double y, bool leftButton);
    // Whether the page should suppress the default (the wheel never is: the host handles it itself).
    bool OnWheel(double x, double y, double delta);
    bool OnKey(bool down, int keyCode, int modifiers, std::string text);
    void OnText(NodeId node, const std::string& text);
    void OnSelect(NodeId node, int index);
    void OnFocus(NodeId node);
    void OnResize(double width, double height);
    void OnFetched(int request, bool ok, const std::string& text);

private:
    // What the page has measured of one CSS font: a measure crosses into the page's script, which reads
    // both strings there, and the same words come again turn after turn.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct FontMetrics {
        std::optional<double> LineHeight;
        std::unordered_map<std::string, double, TextHash, std::equal_to<>> Advances;
    };

    // The metrics of the font's CSS text, kept for the last font asked for.
    FontMetrics& MetricsOf(const Font& font) const;

    std::string rootId_;
    Host* host_ = nullptr;
    BatchEncoder encoder_;
    mutable std::unordered_map<std::string, FontMetrics> fonts_;
    mutable Font lastFont_;
    mutable std::string lastCss_;
    mutable FontMetrics* lastMetrics_ = nullptr; // lastCss_'s
    int wakeHandle_ = 0;
    double wakeAt_ = 0;
    // The pending wake is a zero-delay one (a message), not a timeout.
    bool wakeImmediate_ = false;
    int nextFetch_ = 1;
    std::map<int, std::function<void(std::optional<std::string>)>> fetches_;
};

} // namespace toolkit
