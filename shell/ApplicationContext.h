#pragma once
// The application's identity, its one window and its embedded files: constants fixed at build time.
#include "EmbeddedFileTable.h"
#include "WindowIcon.h"

#include <optional>
#include <string>
#include <vector>

namespace shell {

struct Version {
    int Major = 0;
    int Minor = 0;
    int Patch = 0;
    std::string Text() const;
};

// The one window. Every field takes effect on the GTK window or its web view (shell/WindowSetup.h);
// what GTK and WebKitGTK have no switch for is not described. Defaults are GTK's own.
struct WindowDescription {
    std::string Label = "main"; // the window's role, as window managers and session tools see it
    std::string Title;
    double Width = 800.0; // the default size in logical pixels: the window opens at it
    double Height = 600.0;
    bool Centered = false;
    bool Visible = true;
    bool Focused = true; // takes the focus when it is first shown
    bool Resizable = true;
    bool Maximizable = true;
    bool Minimizable = true;
    bool Closable = true;
    bool Decorations = true;
    bool Fullscreen = false;
    bool Maximized = false;
    bool AlwaysOnTop = false;
    bool Incognito = false; // an ephemeral web view: nothing, local storage included, is kept
    std::optional<std::string> UserAgent;
};

struct ApplicationConfig {
    std::string ProductName;
    Version AppVersion;
    std::string Identifier;
    std::vector<WindowDescription> Windows;
    std::optional<std::string> ContentSecurityPolicy; // none: the page runs without a policy
};

struct PackageInfo {
    std::string Name;
    Version PackageVersion;
    std::string Authors;
    std::string Description;
    std::string CrateName;
};

struct ApplicationContext {
    ApplicationConfig Config;
    EmbeddedFileTable Files;
    IconImage DefaultIcon;
    PackageInfo Package;
};

// Plain construction from constants; runs once, on the shell's context thread.
ApplicationContext BuildApplicationContext();

} // namespace shell
