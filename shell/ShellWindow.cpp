#include "ShellWindow.h"

#include "SchemeHandler.h"

#include <cstdio>
#include <filesystem>
#include <gtk/gtk.h>
#include <memory>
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

void AnswerRequest(WebKitURISchemeRequest* request, gpointer data) {
    const auto* handler = static_cast<const SchemeHandler*>(data);
    SchemeResponse answer =
        handler->Respond(SchemeHandler::AddressPath(webkit_uri_scheme_request_get_uri(request)));
    auto* body = new std::vector<std::uint8_t>(std::move(answer.Body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); },
        body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, g_bytes_get_size(bytes));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.Status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, answer.ContentType.c_str());
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

GdkPixbuf* IconPixbuf(const IconImage& icon) {
    GBytes* bytes = g_bytes_new(icon.Rgba.data(), icon.Rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.Width, icon.Height,
                                                  icon.Width * 4);
    g_bytes_unref(bytes);
    return pixbuf;
}

// Local storage (saved games, preferences) lives here and survives restarts.
WebKitWebContext* PersistentContext() {
    const std::string data = std::string(g_get_user_data_dir()) + "/vellamore";
    const std::string cache = std::string(g_get_user_cache_dir()) + "/vellamore";
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    return context;
}

// Visible with G_MESSAGES_DEBUG=vellamore; the window test waits for it.
void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    const char* title = webkit_web_view_get_title(view);
    g_debug("page loaded: title \"%s\"", title ? title : "");
}

} // namespace

int RunWindow(ApplicationContext context) {
    if (!gtk_init_check(nullptr, nullptr)) return SetupFailed("the display cannot be opened");
    if (context.Config.Windows.empty()) return SetupFailed("no window is described");
    const WindowDescription& description = context.Config.Windows.front();
    if (!WebRuntimeInstalled()) {
        ShowMissingRuntimeDialog();
        return SetupFailed("the web view runtime is not installed");
    }

    const auto handler = std::make_unique<SchemeHandler>(context.Files);
    WebKitWebContext* web = PersistentContext();
    webkit_web_context_register_uri_scheme(web, SchemeName, AnswerRequest, handler.get(), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
    webkit_security_manager_register_uri_scheme_as_secure(security, SchemeName);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, SchemeName);

    GtkWidget* view = webkit_web_view_new_with_context(web);
    if (!view) {
        ShowMissingRuntimeDialog();
        return SetupFailed("the web view cannot be created");
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), description.Title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(description.Width),
                                static_cast<int>(description.Height));
    gtk_window_set_resizable(GTK_WINDOW(window), description.Resizable);
    gtk_window_set_decorated(GTK_WINDOW(window), description.Decorations);
    GdkPixbuf* icon = IconPixbuf(context.DefaultIcon);
    gtk_window_set_icon(GTK_WINDOW(window), icon);
    g_object_unref(icon);
    gtk_container_add(GTK_CONTAINER(window), view);

    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    // The page's "quitStory" closes the window through window.close().
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);

    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), RootAddress);
    gtk_widget_show_all(window);
    gtk_main();
    g_object_unref(web);
    return 0;
}

} // namespace shell
