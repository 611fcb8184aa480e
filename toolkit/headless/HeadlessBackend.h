#pragma once

// The backend for native tests: deterministic metrics, a virtual clock, in-memory local storage,
// captured console, message boxes, navigations and window calls, files to fetch, and a mirror of the
// node tree built from the render batches.
//
// Text metrics (fixed, so layout and paging tests are exact):
//   advance of one character (UTF-8 code point) = 0.5 x size, or 0.55 x size when bold (italic and
//   family do not matter); a text's advance is the sum over its characters;
//   line height = ceil(1.25 x size)  (size 13 -> 17, 17 -> 22, 10 -> 13).

#include "toolkit/core/Backend.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace toolkit::headless {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Size hostSize = {1024, 768}) : hostSize_(hostSize) {}

    // TextMetrics
    double Advance(const Font& font, std::string_view text) const override;
    double LineHeight(const Font& font) const override;

    // RenderSink: keeps the node mirror and counts operations.
    void Apply(const RenderBatch& batch) override;

    // Platform
    double Now() const override { return now_; }
    void RequestWake(double atMs) override;
    Size HostSize() const override { return hostSize_; }
    void FocusHost() override { ++hostFocusCount_; }
    std::optional<std::string> RunScript(std::string_view snippet,
                                         std::span<const std::string> args) override;
    void CallWindowFunction(std::string_view name) override { windowCalls_.emplace_back(name); }
    void Navigate(std::string_view url, std::string_view target) override {
        navigations_.push_back({std::string(url), std::string(target)});
    }
    void ToggleFullScreen() override { ++fullScreenToggles_; }
    void Log(std::string_view line) override { console_.emplace_back(line); }
    void Alert(std::string_view text) override { alerts_.emplace_back(text); }
    bool IsDebuggerAttached() const override { return debugger_; }
    std::string PlatformText() const override { return "Headless"; }
    void FetchText(std::string_view path, std::function<void(std::optional<std::string>)> done) override;
    void PreloadImage(std::string_view url) override { preloads_.emplace_back(url); }

    // --- test side ---
    // The pending wake-up time, if any.
    std::optional<double> PendingWake() const { return wake_; }
    // Takes the pending wake-up if it is due at `now`.
    bool TakeDueWake();
    void SetNow(double ms) { now_ = ms; }
    void SetHostSize(Size s) { hostSize_ = s; }

    std::map<std::string, std::string>& Storage() { return storage_; }
    // Make every storage snippet fail (as a page without local storage does).
    void SetStorageAvailable(bool v) { storageAvailable_ = v; }
    const std::vector<std::string>& Console() const { return console_; }
    void ClearConsole() { console_.clear(); }
    const std::vector<std::string>& Alerts() const { return alerts_; }
    struct Navigation {
        std::string Url, Target;
    };
    const std::vector<Navigation>& Navigations() const { return navigations_; }
    const std::vector<std::string>& WindowCalls() const { return windowCalls_; }
    const std::vector<std::string>& Preloads() const { return preloads_; }
    int FullScreenToggles() const { return fullScreenToggles_; }
    int HostFocusCount() const { return hostFocusCount_; }
    void SetDebuggerAttached(bool v) { debugger_ = v; }
    // Files for FetchText; a missing file fails the fetch.
    void AddFile(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }
    // Answers fetches of paths that are not among the files (none fails the fetch).
    void AnswerOtherFetches(std::function<std::optional<std::string>(const std::string& path)> answer) {
        otherFetches_ = std::move(answer);
    }
    // Fetches of the paths it picks are never answered, as on a page whose network helper died.
    void LeaveUnanswered(std::function<bool(const std::string& path)> pick) { unanswered_ = std::move(pick); }
    // Fetches answered on the next turn (queued through RunFetches by HeadlessApp).
    bool RunFetches();

    // Node mirror.
    struct Node {
        NodeKind Kind = NodeKind::Box;
        NodeId Parent = 0;
        std::vector<NodeId> Children;
        Rect Bounds;
        bool Visible = true;
        double Opacity = 1;
        int ZIndex = 0;
        std::optional<Matrix> Transform;
        std::optional<Geometry> Clip;
        TextLayout Text;
        std::string InputText;
        std::string ImageSource;
    };
    const std::map<NodeId, Node>& Nodes() const { return nodes_; }
    const Node* FindNode(NodeId id) const;
    std::size_t BatchCount() const { return batches_; }
    std::size_t LastBatchSize() const { return lastBatchSize_; }
    const RenderBatch& LastBatch() const { return lastBatch_; }
    Cursor SurfaceCursor() const { return cursor_; }
    NodeId FocusedNode() const { return focusedNode_; }

private:
    void DestroyNode(NodeId id);

    Size hostSize_;
    double now_ = 0;
    std::optional<double> wake_;
    std::map<std::string, std::string> storage_;
    bool storageAvailable_ = true;
    std::vector<std::string> console_, alerts_, windowCalls_, preloads_;
    std::vector<Navigation> navigations_;
    int fullScreenToggles_ = 0, hostFocusCount_ = 0;
    bool debugger_ = false;
    std::optional<std::string> Fetched(const std::string& path) const;
    std::map<std::string, std::string> files_;
    std::function<std::optional<std::string>(const std::string&)> otherFetches_;
    std::function<bool(const std::string&)> unanswered_;
    std::vector<std::pair<std::string, std::function<void(std::optional<std::string>)>>> fetches_;

    std::map<NodeId, Node> nodes_;
    std::size_t batches_ = 0, lastBatchSize_ = 0;
    RenderBatch lastBatch_;
    Cursor cursor_ = Cursor::Unset;
    NodeId focusedNode_ = 0;
};

} // namespace toolkit::headless
