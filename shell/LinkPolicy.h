#pragma once
// Where an address the page navigates to, or asks a new window for, may go: the private origin stays in
// the one web view, web addresses the reader asked for go to the desktop's browser, everything else
// goes nowhere.
#include <string_view>

namespace shell {

// The private origin the page is served from; it never changes, so local storage stays with it.
inline constexpr const char* SchemeName = "vellamore";
inline constexpr const char* RootAddress = "vellamore://app/";

enum class LinkAction { Load, OpenInBrowser, Refuse };

// InView: the web view itself would navigate (a link, a script setting the location, a reload).
// NewWindow: the page asks for another window (window.open, target "_blank"); none is ever opened.
enum class NavigationKind { InView, NewWindow };

// Yes: the navigation comes from the reader's click or key press. No: a script asked for it by itself
// (a timer, a frame it added), which never opens anything outside the window.
enum class UserGesture { Yes, No };

// `address` is the whole address as the web view gives it. Own scheme and "about:" (blank frames) load
// in view only; "http" and "https" open in the browser when the reader asked for them; "javascript:",
// "file:", "data:" and every other scheme are refused.
LinkAction DecideNavigation(std::string_view address, NavigationKind kind, UserGesture gesture);

} // namespace shell
