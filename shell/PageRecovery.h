#pragma once
// The web view's page runs in a web process of its own: when that process ends (it crashed, ran out of
// memory), the window would stay on its last frame for good. The reader is told, and the page is loaded
// again: the saved games are in the store, the game in progress since its last save is lost, and the
// notice on the cover says so. A page that keeps ending (three times within a minute) is not loaded
// again: the window says why instead. The web view's network process keeps the page's storage: when it
// ends, a page in the middle of a save waits on it for good, so the page is ended and loaded again the
// same way (WebKitGTK tells nothing of that process; this object looks for it among its children twice
// a second). The handlers go with this object.
#include "PageNotice.h"

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <webkit2/webkit2.h>

namespace shell {

class PageRecovery {
public:
    // `guardNotice` is what the storage guard had to tell; it stays part of the notice.
    PageRecovery(WebKitWebView* view, std::shared_ptr<PageNotice> notice, std::string guardNotice,
                 std::string address);
    PageRecovery(const PageRecovery&) = delete;
    PageRecovery& operator=(const PageRecovery&) = delete;
    ~PageRecovery();

    // The words the reader reads after the page ended because `why`.
    static std::string Words(const std::string& why);

private:
    static void OnTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
    static gboolean WatchNetworkProcess(gpointer self);
    static void OnPageAnswered(GObject* view, GAsyncResult* result, gpointer self);
    // While the page is watched after its network process ended: asks it again, or ends it when it
    // has left a question unanswered too long.
    void Probe(std::chrono::steady_clock::time_point now);
    void Reload(const std::string& why);

    WebKitWebView* view_;
    std::shared_ptr<PageNotice> notice_;
    std::string guardNotice_;
    std::string address_;
    std::deque<std::chrono::steady_clock::time_point> endings_;
    gulong handler_ = 0;
    guint watch_ = 0;
    // The network process seen last; 0 before it has started.
    int network_ = 0;
    // Until when the page is watched, and the question it has not answered yet (asked when).
    std::chrono::steady_clock::time_point watchedUntil_{};
    GCancellable* asking_ = nullptr;
    std::chrono::steady_clock::time_point askedAt_{};
    // Why the page is being ended by this object, for the words once it has ended.
    std::string ending_;
};

} // namespace shell
