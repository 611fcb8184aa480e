/*
 * Brings the page back after its web process ends, by two paths that meet in Reload. A crash
 * arrives directly as the web-process-terminated signal. The end of the network process is noticed
 * by a timer, which then asks the page to run a trivial script; a page that leaves it unanswered
 * has its web process terminated, so the same signal follows. The reason for that travels from
 * Probe to OnTerminated in ending_. The callbacks hold this object as a bare pointer, so the
 * destructor has to stop each of them.
 */
#include "PageRecovery.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace shell {
namespace {

constexpr std::size_t EndingsBeforeGivingUp = 3;
constexpr std::chrono::seconds EndingsWindow{60};

const char* ReasonText(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
        return "it stopped unexpectedly";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
        return "it ran out of memory";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
        return "it was ended";
    }
    // Reached for a reason the switch does not list.
    return "it stopped";
}

// The kernel keeps 15 letters of a process's name.
constexpr std::string_view NetworkProcessName = "WebKitNetworkPr";

// Gives the first line only, and an empty text when the file cannot be opened, which Running takes
// as a process that is gone.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
}

bool Running(int pid) {
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    // The name in parentheses may hold a ")" itself, so the last one is sought; in "12 (a) b) S 1"
    // the state letter S stands two characters after it. Z is a process that has ended but is not
    // yet reaped by its parent: its entry in /proc is still there.
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

// The running network process among this process's children, or 0. Each thread lists the children it
// started.
int FindNetworkProcess() {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream children(task.path() / "children");
        for (int pid = 0; children >> pid;)
            if (FileText("/proc/" + std::to_string(pid) + "/comm").starts_with(NetworkProcessName) &&
                Running(pid))
                return pid;
    }
    return 0;
}

} // namespace

PageRecovery::PageRecovery(WebKitWebView* view, std::shared_ptr<PageNotice> notice, std::string guardNotice,
                           std::string address)
    : view_(view), notice_(std::move(notice)), guardNotice_(std::move(guardNotice)),
      address_(std::move(address)) {
    // Sets view_ to null when the view is destroyed first; the null checks in the other methods
    // rely on it.
    g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    handler_ =
        g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&PageRecovery::OnTerminated), this);
    watch_ = g_timeout_add(500, &PageRecovery::WatchNetworkProcess, this);
}

PageRecovery::~PageRecovery() {
    g_source_remove(watch_);
    // The pending answer still arrives after the cancelling, and OnPageAnswered then returns
    // without touching this object.
    if (asking_) {
        g_cancellable_cancel(asking_);
        g_object_unref(asking_);
    }
    if (!view_) return;
    g_signal_handler_disconnect(view_, handler_);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

std::string PageRecovery::Words(const std::string& why) {
    return "The game's page was opened again because " + why +
           ". Your saved games are kept, but the game in progress since it was last saved is lost.";
}

// A page that waits on the storage that died runs no script any more; one that answers within this
// long still runs.
constexpr std::chrono::seconds AnswerPatience{3};
// A storage call under way when the network process ended hangs; later ones go to the next process.
constexpr std::chrono::seconds WatchAfterEnd{20};

gboolean PageRecovery::WatchNetworkProcess(gpointer data) {
    auto* self = static_cast<PageRecovery*>(data);
    const auto now = std::chrono::steady_clock::now();
    // Looks at the process seen on the previous tick, so this must come before network_ is
    // overwritten below. Zero means none was seen, which is not an ending.
    if (self->network_ != 0 && !Running(self->network_) && self->view_) {
        std::fprintf(stderr, "vellamore: the web view's network process ended\n");
        std::fflush(stderr);
        self->watchedUntil_ = now + WatchAfterEnd;
    }
    self->network_ = FindNetworkProcess();
    // An open question keeps the probing going past the watch time, so one asked in its last
    // second still gets its full patience.
    if (now < self->watchedUntil_ || self->asking_) self->Probe(now);
    return G_SOURCE_CONTINUE;
}

void PageRecovery::Probe(std::chrono::steady_clock::time_point now) {
    if (!view_) return;
    // One question at a time: an answer clears asking_, and the next tick within the watch time
    // asks again.
    if (!asking_) {
        asking_ = g_cancellable_new();
        askedAt_ = now;
        webkit_web_view_evaluate_javascript(view_, "0", -1, nullptr, nullptr, asking_,
                                            &PageRecovery::OnPageAnswered, this);
        return;
    }
    if (now - askedAt_ < AnswerPatience) return;
    // The old question is cancelled and forgotten, and the watch closed, so the page loaded next
    // is not judged by either.
    g_cancellable_cancel(asking_);
    g_clear_object(&asking_);
    watchedUntil_ = {};
    std::fprintf(stderr,
                 "vellamore: the page does not answer since its network process ended; it is ended\n");
    std::fflush(stderr);
    // Set before the process is terminated, because OnTerminated reads it.
    ending_ = "its storage stopped unexpectedly";
    webkit_web_view_terminate_web_process(view_);
}

void PageRecovery::OnPageAnswered(GObject* view, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value) g_object_unref(value);
    // Tested before data is used, since after a cancellation the object may be gone. Any other
    // error counts as an answer: the page did respond.
    const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error) g_error_free(error);
    if (cancelled) return; // this object has gone, or the page was ended already
    g_clear_object(&static_cast<PageRecovery*>(data)->asking_);
}

void PageRecovery::OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* self = static_cast<PageRecovery*>(data);
    // The exchange empties ending_, so a later crash is told with its own reason.
    const std::string why = self->ending_.empty() ? ReasonText(reason) : std::exchange(self->ending_, {});
    std::fprintf(stderr, "vellamore: the page's web process ended (%s)", why.c_str());
    self->Reload(why);
}

void PageRecovery::Reload(const std::string& why) {
    const auto now = std::chrono::steady_clock::now();
    endings_.push_back(now);
    // Endings at 0, 30 and 61 seconds leave two, and the page is loaded again; at 0, 30 and 60 all
    // three remain, and it is given up.
    while (!endings_.empty() && now - endings_.front() > EndingsWindow)
        endings_.pop_front();
    if (endings_.size() >= EndingsBeforeGivingUp) {
        std::fprintf(stderr, "; it ended %zu times within a minute and is not opened again\n",
                     endings_.size());
        std::fflush(stderr);
        webkit_web_view_load_alternate_html(
            view_,
            "<html><body style=\"font-family:sans-serif;margin:3em\"><h2>The game cannot run</h2><p>Its page "
            "stopped several times within a minute. Your saved games are kept; close this window and start "
            "Vellamore again.</p></body></html>",
            address_.c_str(), nullptr);
        return;
    }
    std::fprintf(stderr, "; the page is opened again\n");
    std::fflush(stderr);
    const std::string words = Words(why);
    // Set before the load, so that the new page finds these words when it starts.
    notice_->Set(guardNotice_.empty() ? words : words + " " + guardNotice_);
    webkit_web_view_load_uri(view_, address_.c_str());
}

} // namespace shell
