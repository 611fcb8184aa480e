#pragma once
// Turns the window description into the GTK window, the web view's context and its settings. Kept apart
// from the event loop so that each value's effect can be checked on a real window.
#include "ApplicationContext.h"
#include "StorageGuard.h"
#include "StoreLock.h"
#include "TemporaryFolder.h"

#include <filesystem>
#include <gtk/gtk.h>
#include <optional>
#include <vector>
#include <webkit2/webkit2.h>

namespace shell {

// Before the display opens: the program's name and class, which make the window's class (WM_CLASS on
// X11, the app id on Wayland), are the application's identifier, as the installed desktop entry names
// it, so the desktop ties the window to its entry and icon; the application's name is the product's.
void SetApplicationIdentity(const ApplicationConfig& config);

// A top-level window with every value of the description applied, realised but not yet shown.
GtkWidget* CreateShellWindow(const WindowDescription& description);

// Shows the window unless the description keeps it hidden.
void ShowShellWindow(GtkWidget* window, const WindowDescription& description);

// The web view's context: local storage (saved games, preferences) persists under the user's data
// directory (or `dataFolder`, when given), or nothing is kept for an incognito window.
WebKitWebContext* CreateWebContext(const WindowDescription& description,
                                   const std::optional<std::filesystem::path>& dataFolder = std::nullopt);

// The data folder of the user's (under XDG_DATA_HOME), and where it is when XDG_DATA_HOME is not set.
std::filesystem::path UserDataFolder();
std::filesystem::path UsualDataFolder();

// Where the web view keeps the page's local storage: the folder "localstorage" of the data folder (the
// user's, unless another is given), and the database the view names after the private origin.
StoragePlace LocalStoragePlace(const std::optional<std::filesystem::path>& dataFolder = std::nullopt);

// What the storage guard found, and where the web view keeps its data this run: the user's data folder,
// or, for a store that cannot be written, a folder of this run's own with a copy of it to read, which
// goes with this object.
struct GuardedStorage {
    StorageGuardResult Found;
    // Held for the run when this run keeps the store.
    std::optional<StoreLock> Lock;
    std::optional<TemporaryFolder> Copy;
    // None: the user's data folder.
    std::optional<std::filesystem::path> DataFolder() const;
};

// Before the web context opens: the store is locked for this run (a store another run keeps is only
// read), checked and kept (StorageGuard), and what was found is
// written to the standard error stream. A store that cannot be written this run is copied to read
// (Use ReadOnly) to a folder of its own in `scratch`, the first that takes the copy, or is Off; the
// Notice is for the page to tell the reader.
GuardedStorage GuardLocalStorage(const WindowDescription& description,
                                 const std::vector<std::filesystem::path>& scratch);

// Where a copy of the store may be kept for a run: the user's runtime folder, then the temporary one.
std::vector<std::filesystem::path> ScratchFolders();

// Whether the machine has a GPU to draw with: a DRM render node (renderD*) in `folder` (/dev/dri).
bool HasRenderNode(const std::filesystem::path& folder);

// Before the display and the web context open: on a machine without a GPU the web view draws without
// compositing, unless WEBKIT_DISABLE_COMPOSITING_MODE is set already.
void ChooseRenderer();

// The web view's own settings from the description (its user agent); with storage Off the page has no
// local storage (its "localStorage" is null), so it refuses saving and restoring at once.
void ApplyWebViewSettings(WebKitWebView* view, const WindowDescription& description, StorageUse storage);

} // namespace shell
