#include "ShellWindow.h"

#include "ConsoleBridge.h"
#include "FolderClaim.h"
#include "LinkPolicy.h"
#include "PageNotice.h"
#include "PageRecovery.h"
#include "SchemeHandler.h"
#include "WindowSetup.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <webkit2/webkit2.h>

#ifndef VELLAMORE_WEB_PROCESS
#define VELLAMORE_WEB_PROCESS ""
#endif

namespace shell {
namespace {

constexpr int FailureExit = 101;

int SetupFailed(const std::string& error) {
    std::fprintf(stderr, "Failed to setup app: %s\n", error.c_str());
    return FailureExit;
}

// The web view needs WebKit's helper processes; without them no page can ever load.
bool WebRuntimeInstalled() {
    const std::string process = VELLAMORE_WEB_PROCESS;
    return process.empty() || std::filesystem::exists(process);
}

void ShowMissingRuntimeDialog() {
    GtkWidget* dialog = gtk_message_dialog_new(
        nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK,
        "The WebKitGTK web view runtime was not found.\n\nInstall the package libwebkit2gtk-4.1-0 "
        "(with its web process helpers) and start Vellamore again.");
    gtk_window_set_title(GTK_WINDOW(dialog), "Error");
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

void FinishRequest(WebKitURISchemeRequest* request, SchemeResponse answer) {
    auto* body = new std::vector<std::uint8_t>(std::move(answer.Body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); },
        body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, g_bytes_get_size(bytes));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.Status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, answer.ContentType.c_str());
    // A page's fetch sees only header fields: the module compiles while it arrives only when it is
    // declared application/wasm there.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", answer.ContentType.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers); // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// What the private origin answers: the embedded files, whether the page's storage can be written now
// (none for a window that keeps nothing), and what the reader is told about the saved games.
struct Origin {
    SchemeHandler Files;
    std::optional<StoragePlace> Storage;
    std::shared_ptr<PageNotice> StorageNotice;
    // For a store that is only read this run: the one answer to every question whether a save can be
    // kept.
    std::optional<std::string> Refusal;
};

SchemeResponse PlainText(const std::string& text) {
    return {200, "text/plain", {text.begin(), text.end()}};
}

// The storage is probed on the worker; a refusal is said on the standard error stream.
SchemeResponse StorageState(const StoragePlace& place) {
    const StorageGuardResult result = CheckStorageWritable(place);
    for (const std::string& line : result.Lines)
        std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return PlainText(StorageStateText(result));
}

// The web view writes a page's items within a second or so; a save not on disk after this has failed.
constexpr std::chrono::milliseconds StoredPatience{4000};

// The keys after `prefix` in a request's path, or none for another path.
std::optional<std::string_view> KeysAfter(std::string_view path, std::string_view prefix) {
    if (!path.starts_with(prefix)) return std::nullopt;
    return path.substr(prefix.size());
}

SchemeResponse Answer(const Origin& origin, std::string_view path) {
    if (path == Protocol::NoticePath) return PlainText(StorageNoticeText(origin.StorageNotice->Text()));
    if (origin.Refusal && path == Protocol::StatePath) return PlainText(*origin.Refusal);
    if (origin.Storage && path == Protocol::StatePath) return StorageState(*origin.Storage);
    if (!origin.Storage) return origin.Files.Respond(path);
    if (const auto keys = KeysAfter(path, Protocol::StoredPath))
        return PlainText(ConfirmStored(*origin.Storage, *keys, StoredPatience));
    if (const auto keys = KeysAfter(path, Protocol::RemovedPath))
        return PlainText(ConfirmRemoved(*origin.Storage, *keys, StoredPatience));
    return origin.Files.Respond(path);
}

// A request on its way: its file is looked up and decoded on a worker thread (the table is read-only),
// so the page's many requests at start-up decode side by side and the main loop stays free.
struct PendingRequest {
    std::shared_ptr<const Origin> Answers;
    std::string Address;
    SchemeResponse Answer;
};

void DecodeOnWorker(GTask* task, gpointer, gpointer data, GCancellable*) {
    auto* pending = static_cast<PendingRequest*>(data);
    const gint64 started = g_get_monotonic_time();
    const std::string_view path = SchemeHandler::AddressPath(pending->Address);
    pending->Answer = Answer(*pending->Answers, path);
    g_debug("served %s: %zu bytes in %.1f ms", pending->Address.c_str(), pending->Answer.Body.size(),
            static_cast<double>(g_get_monotonic_time() - started) / 1000.0);
    g_task_return_boolean(task, TRUE);
}

void OnDecoded(GObject* request, GAsyncResult* result, gpointer) {
    auto* pending = static_cast<PendingRequest*>(g_task_get_task_data(G_TASK(result)));
    FinishRequest(WEBKIT_URI_SCHEME_REQUEST(request), std::move(pending->Answer));
}

void AnswerRequest(WebKitURISchemeRequest* request, gpointer data) {
    const auto& origin = *static_cast<const std::shared_ptr<const Origin>*>(data);
    GTask* task = g_task_new(request, nullptr, OnDecoded, nullptr);
    g_task_set_task_data(task, new PendingRequest{origin, webkit_uri_scheme_request_get_uri(request), {}},
                         [](gpointer p) { delete static_cast<PendingRequest*>(p); });
    g_task_run_in_thread(task, DecodeOnWorker);
    g_object_unref(task);
}

GdkPixbuf* IconPixbuf(const IconImage& icon) {
    GBytes* bytes = g_bytes_new(icon.Rgba.data(), icon.Rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.Width, icon.Height,
                                                  icon.Width * 4);
    g_bytes_unref(bytes);
    return pixbuf;
}

// Visible with G_MESSAGES_DEBUG=vellamore; the window test waits for it.
void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_COMMITTED) g_debug("page committed");
    if (event != WEBKIT_LOAD_FINISHED) return;
    const char* title = webkit_web_view_get_title(view);
    g_debug("page loaded: title \"%s\"", title ? title : "");
}

void OnBrowserLaunched(GObject*, GAsyncResult* result, gpointer data) {
    char* address = static_cast<char*>(data);
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
        std::fprintf(stderr, "cannot open %s in the browser: %s\n", address, error->message);
        g_error_free(error);
    }
    g_free(address);
}

// Web addresses the reader asked for open in the desktop's browser (GIO's default handler for the
// address); the one web view only ever shows the private origin. Returns whether the view may load the
// address itself.
bool Route(WebKitNavigationAction* action, NavigationKind kind) {
    const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const UserGesture gesture =
        webkit_navigation_action_is_user_gesture(action) ? UserGesture::Yes : UserGesture::No;
    switch (DecideNavigation(address ? address : "", kind, gesture)) {
    case LinkAction::Load:
        return true;
    case LinkAction::OpenInBrowser:
        g_debug("opening %s in the browser", address);
        g_app_info_launch_default_for_uri_async(address, nullptr, nullptr, OnBrowserLaunched,
                                                g_strdup(address));
        return false;
    case LinkAction::Refuse:
        std::fprintf(stderr, "refused to open %s\n", address ? address : "(no address)");
        return false;
    }
    return false;
}

// Navigations of the view and links with a target of their own ("_blank").
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const NavigationKind kind = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                                    ? NavigationKind::NewWindow
                                    : NavigationKind::InView;
    if (Route(action, kind))
        webkit_policy_decision_use(decision);
    else
        webkit_policy_decision_ignore(decision);
    return TRUE;
}

// window.open asks for a new view directly; none is ever made.
GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
    Route(action, NavigationKind::NewWindow);
    return nullptr;
}

// The web view's helper processes end once their connections to this process close; waits for that (a
// few seconds at most: a loaded machine took more than three), so that none outlives the shell.
void WaitForHelpers() {
    const gint64 deadline = g_get_monotonic_time() + 6 * G_USEC_PER_SEC;
    while (g_get_monotonic_time() < deadline) {
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, WNOHANG);
        if (ended < 0 && errno == ECHILD) return;
        if (ended > 0) continue;
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(10000);
    }
    g_debug("helper processes still running at the exit");
}

// SIGTERM, SIGINT and SIGHUP end the window as its close button does, so the process ends the way a
// closed window ends it, on every path: the window is destroyed outright, where a close request would
// go through a delete event that a grab of the window's group or a window not yet realised drops, and
// once the window has gone the loop is told to end all the same. Installed before the window is shown,
// so a signal during the start is kept until the loop runs. The handlers go with this object.
class EndingSignals {
public:
    explicit EndingSignals(GtkWidget* window) : window_(window) {
        g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            sources_.push_back(g_unix_signal_add(signal, &EndingSignals::End, this));
    }
    ~EndingSignals() {
        for (const guint source : sources_)
            g_source_remove(source);
        if (window_) g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    }
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

private:
    static gboolean End(gpointer data) {
        auto* self = static_cast<EndingSignals*>(data);
        g_debug("ending signal: the window is closed");
        // The window's "destroy" ends the loop.
        if (self->window_)
            gtk_widget_destroy(self->window_);
        else if (gtk_main_level() > 0)
            gtk_main_quit();
        return G_SOURCE_CONTINUE;
    }

    GtkWidget* window_;
    std::vector<guint> sources_;
};

} // namespace

int RunWindow(ApplicationContext context) {
    ChooseRenderer();
    SetApplicationIdentity(context.Config);
    if (!gtk_init_check(nullptr, nullptr))
        return SetupFailed(
            "no display to open the window on (the window needs a graphical session: DISPLAY or "
            "WAYLAND_DISPLAY)");
    if (context.Config.Windows.empty()) return SetupFailed("no window is described");
    const WindowDescription& description = context.Config.Windows.front();
    if (!WebRuntimeInstalled()) {
        ShowMissingRuntimeDialog();
        return SetupFailed("the web view runtime is not installed");
    }

    // One window per data folder: a second start brings this one to the front and ends.
    GtkWidget* shown = nullptr;
    const FolderClaim claim(UniqueNameFor(context.Config.Identifier, UserDataFolder(), UsualDataFolder()),
                            [&shown] {
                                if (shown) gtk_window_present(GTK_WINDOW(shown));
                            });
    if (claim.Result() == FolderClaim::Outcome::Forwarded) {
        std::fprintf(stderr,
                     "vellamore: the window of the saved games in %s is open already; it is brought to "
                     "the front\n",
                     UserDataFolder().c_str());
        return 0;
    }

    // Before the web context exists: the view opens its storage as soon as the page asks for it.
    // A copy of a store that is only read stays until the web view's processes have ended.
    const GuardedStorage guarded = GuardLocalStorage(description, ScratchFolders());
    const StorageUse storage = guarded.Found.Use;
    WebKitWebContext* web = CreateWebContext(description, guarded.DataFolder());
    // Shared with the requests still decoding when the window goes.
    std::optional<StoragePlace> watched;
    if (storage == StorageUse::ReadWrite && !description.Incognito) watched = LocalStoragePlace();
    std::optional<std::string> refusal;
    if (storage == StorageUse::ReadOnly) refusal = StorageStateText(guarded.Found);
    const auto notice = std::make_shared<PageNotice>(guarded.Found.Notice);
    webkit_web_context_register_uri_scheme(
        web, SchemeName, AnswerRequest,
        new std::shared_ptr<const Origin>(std::make_shared<const Origin>(
            Origin{SchemeHandler(context.Files), std::move(watched), notice, std::move(refusal)})),
        [](gpointer p) { delete static_cast<std::shared_ptr<const Origin>*>(p); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
    webkit_security_manager_register_uri_scheme_as_secure(security, SchemeName);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, SchemeName);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    ForwardPageConsole(content);
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web, "user-content-manager", content, nullptr));
    g_object_unref(content);
    if (!view) {
        ShowMissingRuntimeDialog();
        return SetupFailed("the web view cannot be created");
    }
    ApplyWebViewSettings(WEBKIT_WEB_VIEW(view), description, storage);
    GtkWidget* window = CreateShellWindow(description);
    GdkPixbuf* icon = IconPixbuf(context.DefaultIcon);
    gtk_window_set_icon(GTK_WINDOW(window), icon);
    g_object_unref(icon);
    gtk_container_add(GTK_CONTAINER(window), view);
    shown = window;
    g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&shown));
    const PageRecovery recovery(WEBKIT_WEB_VIEW(view), notice, guarded.Found.Notice, RootAddress);

    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    const EndingSignals signals(window);
    // The page's "quitStory" closes the window through window.close().
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(OnCreate), nullptr);

    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), RootAddress);
    g_debug("page requested");
    ShowShellWindow(window, description);
    g_debug("window shown");
    gtk_main();
    g_object_unref(web);
    WaitForHelpers();
    return 0;
}

} // namespace shell
