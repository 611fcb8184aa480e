// Each value of the window description, applied to a real window (needs a display: run under Xvfb by
// e2e/window/on-display.sh). Without a window manager GTK writes the window's initial state and the
// functions it allows as properties of the X window, where these tests read them.
#include "ApplicationContext.h"
#include "WindowSetup.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
// Xlib's macros (None, Bool, ...) clash with GoogleTest's names, so Xlib comes after it.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {

// Owns one window made from a description, shown and flushed to the X server.
class ShownWindow {
public:
    // The description is used twice, once to build the widget and again to show it. A test must
    // therefore finish changing its description before it constructs this object.
    explicit ShownWindow(const shell::WindowDescription& description)
        : widget_(shell::CreateShellWindow(description)) {
        shell::ShowShellWindow(widget_, description);
        // Gives the widget its X window even if the description kept it hidden, and does nothing
        // if showing has already done so. Property needs that window to exist.
        gtk_widget_realize(widget_);
        // Waits until the server has handled the requests sent so far. The events this leaves
        // pending are then run through GTK's loop, so the tests read a settled state.
        gdk_display_sync(gdk_display_get_default());
        while (gtk_events_pending())
            gtk_main_iteration();
    }
    // GTK holds its own reference to a toplevel window, so it goes away only by being destroyed.
    // Copying is deleted because two owners would destroy the same widget twice.
    ~ShownWindow() { gtk_widget_destroy(widget_); }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    GtkWindow* Window() const { return GTK_WINDOW(widget_); }
    GtkWidget* Widget() const { return widget_; }

    // The size asked for, not the size on screen, so it can still be checked when the window is
    // also maximized or fullscreen.
    std::pair<int, int> DefaultSize() const {
        int width = 0, height = 0;
        gtk_window_get_default_size(Window(), &width, &height);
        return {width, height};
    }
    // Read as a property because gtk_window_get_position reports coordinates, not this placement
    // policy.
    GtkWindowPosition Position() const {
        GtkWindowPosition position = GTK_WIN_POS_NONE;
        g_object_get(Window(), "window-position", &position, nullptr);
        return position;
    }

    // The values of an X window property of 32-bit items.
    std::vector<unsigned long> Property(const char* name) const {
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        // Asks for up to 64 items from offset 0 and leaves the property in place (the first False
        // creates a missing atom, the second means no delete). A property that is not set also
        // returns Success, but with format 0, so the result is an empty vector.
        if (XGetWindowProperty(display, GDK_WINDOW_XID(gtk_widget_get_window(widget_)),
                               XInternAtom(display, name, False), 0, 64, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 32) {
            // Xlib delivers 32-bit items as an array of C longs, even where a long has 64 bits.
            // Reading them as 32-bit integers would split each item in two there.
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        // The buffer belongs to the caller whatever its format, so it is freed outside the check
        // above.
        if (data) XFree(data);
        return values;
    }

    // Atom numbers are given out by the server, so they are turned into names that tests can
    // compare. A set makes the order in the property irrelevant.
    std::set<std::string> States() const {
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        std::set<std::string> names;
        for (unsigned long atom : Property("_NET_WM_STATE")) {
            char* name = XGetAtomName(display, atom);
            names.insert(name);
            XFree(name);
        }
        return names;
    }

    // The functions bits of the Motif hints (none set: the window manager's defaults).
    unsigned long Functions() const {
        // The first item holds flags saying which later items count, and the second holds the
        // functions. Items {1, 46} give 46, while {2, 46} give 0 because the functions flag is not
        // set.
        const std::vector<unsigned long> hints = Property("_MOTIF_WM_HINTS");
        constexpr unsigned long FunctionsFlag = 1;
        return hints.size() >= 2 && (hints[0] & FunctionsFlag) ? hints[1] : 0;
    }

private:
    GtkWidget* widget_;
};

// One bit per function, so an allowed set is the sum of its bits: move, resize, minimize and close
// make 4 + 2 + 8 + 32 = 46.
constexpr unsigned long MwmResize = 2, MwmMove = 4, MwmMinimize = 8, MwmMaximize = 16, MwmClose = 32;

class WindowSetup : public ::testing::Test {
protected:
    // Runs once before the suite's first test. gtk_init_check reports a missing display as false,
    // where gtk_init would end the process.
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display"; }
    // Returns a copy, because the context is a temporary and the tests change the description they
    // get. The configuration must hold at least one window, as front() on an empty list is
    // undefined.
    shell::WindowDescription Shipped() const {
        return shell::BuildApplicationContext().Config.Windows.front();
    }
};

// The baseline for the tests below: with no state or functions property set, States() is empty and
// Functions() is 0.
TEST_F(WindowSetup, TheShippedDescriptionGivesAPlainResizableWindow) {
    const ShownWindow shown(Shipped());
    EXPECT_STREQ(gtk_window_get_title(shown.Window()), "Vellamore");
    EXPECT_STREQ(gtk_window_get_role(shown.Window()), "main");
    EXPECT_EQ(shown.DefaultSize(), std::make_pair(900, 650));
    EXPECT_TRUE(gtk_widget_get_visible(shown.Widget()));
    EXPECT_TRUE(gtk_window_get_resizable(shown.Window()));
    EXPECT_TRUE(gtk_window_get_decorated(shown.Window()));
    EXPECT_TRUE(gtk_window_get_deletable(shown.Window()));
    EXPECT_TRUE(gtk_window_get_focus_on_map(shown.Window()));
    EXPECT_EQ(shown.Position(), GTK_WIN_POS_NONE);
    EXPECT_TRUE(shown.States().empty());
    EXPECT_EQ(shown.Functions(), 0u) << "the window manager's defaults are left alone";
}

TEST_F(WindowSetup, EachChangedValueTakesEffect) {
    shell::WindowDescription description = Shipped();
    description.Label = "second";
    description.Title = "Another";
    description.Width = 640.0;
    description.Height = 480.0;
    description.Centered = true;
    description.Focused = false;
    description.Resizable = false;
    description.Decorations = false;
    description.Maximized = true;
    description.Fullscreen = true;
    description.AlwaysOnTop = true;
    const ShownWindow shown(description);
    EXPECT_STREQ(gtk_window_get_role(shown.Window()), "second");
    EXPECT_STREQ(gtk_window_get_title(shown.Window()), "Another");
    EXPECT_EQ(shown.DefaultSize(), std::make_pair(640, 480));
    EXPECT_EQ(shown.Position(), GTK_WIN_POS_CENTER);
    EXPECT_FALSE(gtk_window_get_focus_on_map(shown.Window()));
    EXPECT_FALSE(gtk_window_get_resizable(shown.Window()));
    EXPECT_FALSE(gtk_window_get_decorated(shown.Window()));
    // Three settings give four atoms, since maximizing is recorded separately for each direction.
    // Comparing whole sets also fails on a state that was not asked for.
    EXPECT_EQ(shown.States(),
              (std::set<std::string>{"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                                     "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE"}));
}

TEST_F(WindowSetup, FunctionsTakenAwayAreOfferedNoLonger) {
    struct Case {
        bool Maximizable, Minimizable, Closable, Resizable;
        unsigned long Functions;
    };
    // Each row lists what stays allowed. The first loses only maximize (46), the second only
    // minimize (54) and the third only close (30). The last also turns off resizing, which leaves
    // just move (4).
    for (const Case& c : {Case{false, true, true, true, MwmMove | MwmResize | MwmMinimize | MwmClose},
                          Case{true, false, true, true, MwmMove | MwmResize | MwmMaximize | MwmClose},
                          Case{true, true, false, true, MwmMove | MwmResize | MwmMinimize | MwmMaximize},
                          Case{false, false, false, false, MwmMove}}) {
        shell::WindowDescription description = Shipped();
        description.Maximizable = c.Maximizable;
        description.Minimizable = c.Minimizable;
        description.Closable = c.Closable;
        description.Resizable = c.Resizable;
        const ShownWindow shown(description);
        // The three streamed flags tell the rows apart in a failure message: 011, 101, 110 and
        // 000.
        EXPECT_EQ(shown.Functions(), c.Functions) << c.Maximizable << c.Minimizable << c.Closable;
        EXPECT_EQ(gtk_window_get_deletable(shown.Window()), c.Closable);
    }
}

// The fixture object still realizes the widget, so an X window exists here although the widget is
// not visible.
TEST_F(WindowSetup, AHiddenWindowIsNotShown) {
    shell::WindowDescription description = Shipped();
    description.Visible = false;
    const ShownWindow shown(description);
    EXPECT_FALSE(gtk_widget_get_visible(shown.Widget()));
}

TEST_F(WindowSetup, WebViewKeepsStorageUnlessIncognitoAndTakesTheUserAgent) {
    shell::WindowDescription description = Shipped();
    WebKitWebContext* kept = shell::CreateWebContext(description);
    EXPECT_FALSE(webkit_web_context_is_ephemeral(kept));
    // Set only after the first context was made, so that the two contexts differ in this value
    // alone.
    description.Incognito = true;
    WebKitWebContext* ephemeral = shell::CreateWebContext(description);
    EXPECT_TRUE(webkit_web_context_is_ephemeral(ephemeral));

    GtkWidget* view = webkit_web_view_new_with_context(kept);
    // A new widget starts with a floating reference. Sinking it makes the test the owner, which
    // the unref at the end relies on.
    g_object_ref_sink(view);
    // Copied into a string, because the returned pointer belongs to the settings and need not
    // survive a later change of user agent.
    const std::string standard =
        webkit_settings_get_user_agent(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)));
    // The same settings object is read after each call below, so the expectations hold only if the
    // view's settings are changed in place.
    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
    shell::ApplyWebViewSettings(WEBKIT_WEB_VIEW(view), Shipped(), shell::StorageUse::ReadWrite);
    EXPECT_EQ(webkit_settings_get_user_agent(settings), standard);
    EXPECT_TRUE(webkit_settings_get_enable_html5_local_storage(settings));
    // A store that is only read this run is offered to the page as a copy, so the page has storage.
    shell::ApplyWebViewSettings(WEBKIT_WEB_VIEW(view), Shipped(), shell::StorageUse::ReadOnly);
    EXPECT_TRUE(webkit_settings_get_enable_html5_local_storage(settings));
    description.UserAgent = "VellamoreTest/1.0";
    shell::ApplyWebViewSettings(WEBKIT_WEB_VIEW(view), description, shell::StorageUse::Off);
    EXPECT_STREQ(webkit_settings_get_user_agent(settings), "VellamoreTest/1.0");
    // Storage that cannot be written is not offered to the page at all.
    EXPECT_FALSE(webkit_settings_get_enable_html5_local_storage(settings));
    g_object_unref(view);
    g_object_unref(ephemeral);
    g_object_unref(kept);
}

// A store that cannot be written is read from a copy in the first scratch folder that takes one, and
// the copy goes with the guard's result; a store that can be written has none.
TEST_F(WindowSetup, AStoreOnlyReadIsCopiedToTheFirstScratchFolderThatTakesIt) {
    namespace fs = std::filesystem;
    const fs::path place = shell::LocalStoragePlace().Folder;
    const fs::path scratch = fs::temp_directory_path() / ("vellamore-scratch-" + std::to_string(getpid()));
    // Deletes whatever the storage folder holds, because the path must be free for a plain file.
    // The process id in the scratch name keeps parallel runs apart.
    fs::remove_all(place);
    fs::create_directories(place.parent_path());
    fs::create_directories(scratch);
    // A file where the folder would be: the folder cannot be made.
    std::ofstream(place).put('\n');
    fs::path copy;
    {
        // The block ends the guard's life before the check that the copy is gone. The path is kept
        // outside it for that reason.
        const shell::GuardedStorage guarded =
            shell::GuardLocalStorage(Shipped(), {scratch / "missing", scratch});
        EXPECT_EQ(guarded.Found.Use, shell::StorageUse::ReadOnly);
        // An assertion that stops the test, because the next line dereferences the value.
        ASSERT_TRUE(guarded.DataFolder());
        copy = *guarded.DataFolder();
        EXPECT_EQ(copy.parent_path(), scratch);
        EXPECT_TRUE(fs::is_directory(shell::LocalStoragePlace(copy).Folder));
        EXPECT_TRUE(
            guarded.Found.Notice.starts_with("No game can be saved: the saved games' folder cannot be made"))
            << guarded.Found.Notice;
    }
    EXPECT_FALSE(fs::exists(copy));
    // With the file out of the way the folder can be made again, so the same description now
    // yields ReadWrite and no copy.
    fs::remove(place);
    const shell::GuardedStorage kept = shell::GuardLocalStorage(Shipped(), {scratch});
    EXPECT_EQ(kept.Found.Use, shell::StorageUse::ReadWrite);
    EXPECT_FALSE(kept.DataFolder());
    EXPECT_TRUE(fs::is_empty(scratch));
    fs::remove_all(scratch);
}

// The web view composites only where a GPU can draw: a folder holding a render node.
TEST(RenderNode, OnlyARenderNodeCountsAsAGpu) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vellamore-render-node-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    // File names with the expected answer. A card node alone is not enough, and renderD129 without
    // renderD128 shows that the number is not fixed. Plain files suffice, so the name decides.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{}, false}, {{"card0"}, false}, {{"card0", "renderD128"}, true}, {{"renderD129"}, true}};
    // Checked before the root is created, so neither the folder nor its parent exists.
    EXPECT_FALSE(shell::HasRenderNode(root / "missing"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A folder for each case keeps the files of one from affecting the next.
        const std::filesystem::path folder = root / std::to_string(i);
        std::filesystem::create_directories(folder);
        for (const std::string& name : cases[i].first)
            std::ofstream(folder / name).put('\n');
        EXPECT_EQ(shell::HasRenderNode(folder), cases[i].second) << "case " << i;
    }
    std::filesystem::remove_all(root);
}

} // namespace
