#include "WindowSetup.h"

#include <cstdio>
#include <string>

namespace shell {
namespace {

// The page's storage may grow to the web view's quota of 5 MiB of UTF-16 text, which the database
// holds with its write-ahead log: this much room must be free for a run to keep what it saves.
constexpr std::uintmax_t LocalStorageRoom = 16u * 1024 * 1024;

// What the window manager may offer; set only when the description takes something away, so a
// window that allows everything keeps the window manager's defaults.
void ApplyFunctions(GtkWidget* window, const WindowDescription& description) {
    if (description.Maximizable && description.Minimizable && description.Closable) return;
    int functions = GDK_FUNC_MOVE;
    if (description.Resizable) functions |= GDK_FUNC_RESIZE;
    if (description.Minimizable) functions |= GDK_FUNC_MINIMIZE;
    if (description.Maximizable) functions |= GDK_FUNC_MAXIMIZE;
    if (description.Closable) functions |= GDK_FUNC_CLOSE;
    gtk_widget_realize(window);
    gdk_window_set_functions(gtk_widget_get_window(window), static_cast<GdkWMFunction>(functions));
}

} // namespace

void SetApplicationIdentity(const ApplicationConfig& config) {
    g_set_prgname(config.Identifier.c_str());
    g_set_application_name(config.ProductName.c_str());
    // GDK sets the class to the program name capitalised when it reads its options: set after that and
    // before the display opens, so the display's leader window and every window carry it.
    gtk_parse_args(nullptr, nullptr);
    gdk_set_program_class(config.Identifier.c_str());
}

std::filesystem::path UserDataFolder() {
    return std::filesystem::path(g_get_user_data_dir()) / "vellamore";
}

std::filesystem::path UsualDataFolder() {
    return std::filesystem::path(g_get_home_dir()) / ".local" / "share" / "vellamore";
}

GtkWidget* CreateShellWindow(const WindowDescription& description) {
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_window_set_role(window, description.Label.c_str());
    gtk_window_set_title(window, description.Title.c_str());
    gtk_window_set_default_size(window, static_cast<int>(description.Width),
                                static_cast<int>(description.Height));
    if (description.Centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_focus_on_map(window, description.Focused);
    gtk_window_set_resizable(window, description.Resizable);
    gtk_window_set_deletable(window, description.Closable);
    gtk_window_set_decorated(window, description.Decorations);
    gtk_window_set_keep_above(window, description.AlwaysOnTop);
    if (description.Maximized) gtk_window_maximize(window);
    if (description.Fullscreen) gtk_window_fullscreen(window);
    ApplyFunctions(widget, description);
    return widget;
}

void ShowShellWindow(GtkWidget* window, const WindowDescription& description) {
    if (description.Visible) gtk_widget_show_all(window);
}

WebKitWebContext* CreateWebContext(const WindowDescription& description,
                                   const std::optional<std::filesystem::path>& dataFolder) {
    if (description.Incognito) return webkit_web_context_new_ephemeral();
    const std::string data = (dataFolder ? *dataFolder : UserDataFolder()).string();
    const std::string cache = std::string(g_get_user_cache_dir()) + "/vellamore";
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    return context;
}

StoragePlace LocalStoragePlace(const std::optional<std::filesystem::path>& dataFolder) {
    // The web view's file name for the origin vellamore://app (scheme, host, port 0).
    return {(dataFolder ? *dataFolder : UserDataFolder()) / "localstorage", "vellamore_app_0.localstorage",
            LocalStorageRoom};
}

std::optional<std::filesystem::path> GuardedStorage::DataFolder() const {
    if (!Copy) return std::nullopt;
    return Copy->Path();
}

GuardedStorage GuardLocalStorage(const WindowDescription& description,
                                 const std::vector<std::filesystem::path>& scratch) {
    GuardedStorage guarded;
    if (description.Incognito) return guarded;
    const gint64 started = g_get_monotonic_time();
    guarded.Lock.emplace(StoreLock::Take(LocalStoragePlace()));
    guarded.Found = guarded.Lock->Held() == StoreLock::State::HeldElsewhere
                        ? KeptByAnotherRun(LocalStoragePlace())
                        : GuardStorage(LocalStoragePlace(), LocalStamp());
    for (const std::filesystem::path& parent : scratch) {
        if (guarded.Found.Use != StorageUse::Off) break;
        std::optional<TemporaryFolder> copy = TemporaryFolder::Make(parent, "vellamore-");
        if (!copy) continue;
        guarded.Found =
            OfferToRead(LocalStoragePlace(), std::move(guarded.Found), LocalStoragePlace(copy->Path()));
        if (guarded.Found.Use == StorageUse::ReadOnly) guarded.Copy = std::move(copy);
    }
    g_debug("storage guarded in %.1f ms", static_cast<double>(g_get_monotonic_time() - started) / 1000.0);
    for (const std::string& line : guarded.Found.Lines)
        std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return guarded;
}

std::vector<std::filesystem::path> ScratchFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* runtime = g_getenv("XDG_RUNTIME_DIR"); runtime && *runtime) folders.emplace_back(runtime);
    folders.emplace_back(g_get_tmp_dir());
    return folders;
}

bool HasRenderNode(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

// Without a GPU, WebKit composites through GL emulated in software: setting it up in both processes and
// drawing through it took a quarter of the window's cold start (bench/window/cold-start.py), for the
// same pixels as painting without compositing. The web processes inherit the variable.
void ChooseRenderer() {
    if (!HasRenderNode("/dev/dri")) g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
}

void ApplyWebViewSettings(WebKitWebView* view, const WindowDescription& description, StorageUse storage) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    if (description.UserAgent) webkit_settings_set_user_agent(settings, description.UserAgent->c_str());
    if (storage == StorageUse::Off) webkit_settings_set_enable_html5_local_storage(settings, FALSE);
}

} // namespace shell
