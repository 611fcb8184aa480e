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

// The one window; fields left out take the desktop toolkit's defaults.
struct WindowDescription {
    std::string Label = "main";
    std::string StartPage = "index.html";
    std::string Title;
    double Width = 800.0;
    double Height = 600.0;
    bool Centered = false;
    bool Visible = true;
    bool Focused = true;
    bool Resizable = true;
    bool Maximizable = true;
    bool Minimizable = true;
    bool Closable = true;
    bool Decorations = true;
    bool FileDropEnabled = true;
    bool Fullscreen = false;
    bool Maximized = false;
    bool Transparent = false;
    bool AlwaysOnTop = false;
    bool Incognito = false;
    bool ZoomHotkeys = false;
    bool SecureOrigin = false;
    std::optional<std::string> UserAgent;
    std::vector<std::string> ExtraBrowserArguments;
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
