#pragma once
// Turns the window description into the GTK window, the web view's context and its settings. Kept apart
// from the event loop so that each value's effect can be checked on a real window.
#include "ApplicationContext.h"
#include "StorageGuard.h"

#include <filesystem>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace shell {

// A top-level window with every value of the description applied, realised but not yet shown.
GtkWidget* CreateShellWindow(const WindowDescription& description);

// Shows the window unless the description keeps it hidden.
void ShowShellWindow(GtkWidget* window, const WindowDescription& description);

// The web view's context: local storage (saved games, preferences) persists under the user's data
// directory, or nothing is kept for an incognito window.
WebKitWebContext* CreateWebContext(const WindowDescription& description);

// Where the web view keeps the page's local storage: the folder "localstorage" of the data folder, and
// the database the view names after the private origin.
StoragePlace LocalStoragePlace();

// Before the web context opens: the storage is checked and kept (StorageGuard), and what was found is
// written to the standard error stream. Its Use is Off when the storage cannot be written this run; its
// Notice is for the page to tell the reader.
StorageGuardResult GuardLocalStorage(const WindowDescription& description);

// Whether the machine has a GPU to draw with: a DRM render node (renderD*) in `folder` (/dev/dri).
bool HasRenderNode(const std::filesystem::path& folder);

// Before the display and the web context open: on a machine without a GPU the web view draws without
// compositing, unless WEBKIT_DISABLE_COMPOSITING_MODE is set already.
void ChooseRenderer();

// The web view's own settings from the description (its user agent); with storage Off the page has no
// local storage (its "localStorage" is null), so it refuses saving and restoring at once.
void ApplyWebViewSettings(WebKitWebView* view, const WindowDescription& description, StorageUse storage);

} // namespace shell
