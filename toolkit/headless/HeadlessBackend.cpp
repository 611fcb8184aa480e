/*
 * Plays the part of the page in memory: it measures text by formula, keeps one pending wake
 * against a virtual clock, answers storage snippets and fetches from maps, and replays render
 * batches into a node tree. A fetch made while a Host is current is answered through that host's
 * queue; otherwise it waits in fetches_ until RunFetches is called. Batches depend on order, since
 * a node must be created before other operations can change it.
 */
#include "HeadlessBackend.h"

#include "toolkit/core/Host.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace toolkit::headless {

double HeadlessBackend::Advance(const Font& font, std::string_view text) const {
    std::size_t chars = 0;
    // UTF-8 continuation bytes are skipped, so a two-byte letter counts once. Ten characters at
    // size 12 measure 60, or 66 in bold.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    return static_cast<double>(chars) * font.Size * (font.Bold ? 0.55 : 0.5);
}

double HeadlessBackend::LineHeight(const Font& font) const {
    // Rounded up to a whole number: size 11 gives 13.75, hence 14.
    return std::ceil(font.Size * 1.25);
}

void HeadlessBackend::RequestWake(double atMs) {
    // Only the earliest request is kept. With 50 pending, 20 replaces it and 80 is dropped, so
    // whoever wanted 80 has to ask again after the earlier wake.
    if (!wake_ || atMs < *wake_) wake_ = atMs;
}

bool HeadlessBackend::TakeDueWake() {
    if (!wake_ || *wake_ > now_) return false;
    // Cleared before the caller runs its turn, so that a later time requested during the turn is
    // not lost to the old one.
    wake_.reset();
    return true;
}

std::optional<std::string> HeadlessBackend::RunScript(std::string_view snippet,
                                                      std::span<const std::string> args) {
    auto arg = [&](std::size_t i) -> const std::string& {
        if (i >= args.size()) throw std::runtime_error("Missing argument $" + std::to_string(i));
        return args[i];
    };
    // Checked ahead of the snippets, so with storage switched off even reads and the length throw.
    if (snippet.starts_with("localStorage") && !storageAvailable_)
        throw std::runtime_error("localStorage is not available");
    // Snippets are matched by their exact text; one that differs by a single space reaches the
    // exception at the end.
    if (snippet == "localStorage.setItem($0, $1)") {
        storage_[arg(0)] = arg(1);
        return std::nullopt;
    }
    if (snippet == "localStorage.getItem($0)") {
        const auto it = storage_.find(arg(0));
        if (it == storage_.end()) return std::nullopt;
        return it->second;
    }
    if (snippet == "localStorage.removeItem($0)") {
        storage_.erase(arg(0));
        return std::nullopt;
    }
    if (snippet == "localStorage.length") return std::to_string(storage_.size());
    if (snippet == "localStorage.key($0)") {
        const long index = std::stol(arg(0));
        // An index outside the stored range gives no value, while an argument that is not a number
        // makes std::stol throw.
        if (index < 0 || static_cast<std::size_t>(index) >= storage_.size()) return std::nullopt;
        auto it = storage_.begin();
        std::advance(it, index);
        return it->first;
    }
    if (snippet == "localStorage.setItem('__test__', '1')") {
        storage_["__test__"] = "1";
        return std::nullopt;
    }
    if (snippet == "localStorage.removeItem('__test__')") {
        storage_.erase("__test__");
        return std::nullopt;
    }
    throw std::runtime_error("The headless page cannot run: " + std::string(snippet));
}

std::optional<std::string> HeadlessBackend::Fetched(const std::string& path) const {
    // A registered file wins over the otherFetches_ callback; with neither, the answer is empty.
    if (const auto it = files_.find(path); it != files_.end()) return it->second;
    if (otherFetches_) return otherFetches_(path);
    return std::nullopt;
}

void HeadlessBackend::FetchText(std::string_view path, std::function<void(std::optional<std::string>)> done) {
    // A path chosen here never gets its callback called.
    if (unanswered_ && unanswered_(std::string(path))) return;
    // As in the page: the answer comes in a queued step on a later turn.
    if (Host* host = Host::TryCurrent()) {
        // The path is copied because the view may not outlive this call. The lookup happens when
        // the step runs, so a file registered in the meantime is found.
        host->BeginInvoke([this, p = std::string(path), done = std::move(done)] { done(Fetched(p)); });
        return;
    }
    fetches_.emplace_back(std::string(path), std::move(done));
    // The wake makes a host turn follow the answers.
    RequestWake(now_);
}

bool HeadlessBackend::RunFetches() {
    if (fetches_.empty()) return false;
    // The list is moved out first because a callback may fetch again, which would grow the vector
    // being walked. Such new requests wait for the next call.
    auto pending = std::move(fetches_);
    fetches_.clear();
    for (auto& [path, done] : pending) {
        done(Fetched(path));
    }
    return true;
}

const HeadlessBackend::Node* HeadlessBackend::FindNode(NodeId id) const {
    const auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

void HeadlessBackend::DestroyNode(NodeId id) {
    const auto it = nodes_.find(id);
    if (it == nodes_.end()) return;
    // Copied because erasing the node destroys its child list. An id that is already gone is
    // ignored, so a batch may destroy a parent and then its child.
    const std::vector<NodeId> children = it->second.Children;
    if (const auto p = nodes_.find(it->second.Parent); p != nodes_.end()) std::erase(p->second.Children, id);
    nodes_.erase(it);
    for (NodeId c : children)
        DestroyNode(c);
}

void HeadlessBackend::Apply(const RenderBatch& batch) {
    ++batches_;
    lastBatchSize_ = batch.size();
    lastBatch_ = batch;
    for (const RenderOp& op : batch) {
        // Create, Cursor, Focus and Destroy are dealt with before the lookup, as they don't need
        // an existing node; the operations after it throw without one. Operations applied before a
        // throw stay applied.
        if (op.Code == OpCode::Create) {
            if (nodes_.count(op.Node))
                throw std::logic_error("node created twice: " + std::to_string(op.Node));
            nodes_[op.Node].Kind = std::get<NodeKind>(op.Value);
            continue;
        }
        if (op.Code == OpCode::Cursor) {
            cursor_ = std::get<Cursor>(op.Value);
            continue;
        }
        if (op.Code == OpCode::Focus) {
            focusedNode_ = op.Node;
            continue;
        }
        if (op.Code == OpCode::Destroy) {
            DestroyNode(op.Node);
            continue;
        }
        const auto it = nodes_.find(op.Node);
        if (it == nodes_.end())
            throw std::logic_error("operation on an unknown node: " + std::to_string(op.Node));
        Node& n = it->second;
        switch (op.Code) {
        case OpCode::Attach: {
            const auto a = std::get<AttachArgs>(op.Value);
            // Leaving the old parent first lets a node move among its own siblings: with children
            // 1, 2, 3, attaching 3 before 1 gives 1, 2 and then 3, 1, 2. Parent 0 only detaches.
            if (const auto old = nodes_.find(n.Parent); old != nodes_.end())
                std::erase(old->second.Children, op.Node);
            n.Parent = a.Parent;
            if (a.Parent == 0) break;
            auto& siblings = nodes_.at(a.Parent).Children;
            const auto before = std::find(siblings.begin(), siblings.end(), a.Before);
            // Before 0 means append, as the search then ends at the end of the list.
            if (a.Before != 0 && before == siblings.end())
                throw std::logic_error("attach before a node that is not there");
            siblings.insert(before, op.Node);
            break;
        }
        case OpCode::Bounds:
            n.Bounds = std::get<Rect>(op.Value);
            break;
        case OpCode::Visible:
            n.Visible = std::get<bool>(op.Value);
            break;
        case OpCode::Opacity:
            n.Opacity = std::get<double>(op.Value);
            break;
        case OpCode::ZIndex:
            n.ZIndex = std::get<int>(op.Value);
            break;
        case OpCode::Transform:
            n.Transform = std::get<std::optional<Matrix>>(op.Value);
            break;
        case OpCode::Clip:
            n.Clip = std::get<std::optional<Geometry>>(op.Value);
            break;
        case OpCode::Text:
            n.Text = std::get<TextLayout>(op.Value);
            break;
        case OpCode::InputValue:
            n.InputText = std::get<InputValueArgs>(op.Value).Text;
            break;
        case OpCode::ImageSource:
            n.ImageSource = std::get<std::string>(op.Value);
            break;
        // Other operations change nothing in the tree, but still need a known node and remain
        // visible in lastBatch_.
        default:
            break;
        }
    }
}

} // namespace toolkit::headless
