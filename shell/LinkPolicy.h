#pragma once
// Where an address the page navigates to, or asks a new window for, may go: the private origin stays in
// the one web view, web addresses go to the desktop's browser, everything else goes nowhere.
#include <string_view>

namespace shell {

// The private origin the page is served from; it never changes, so local storage stays with it.
inline constexpr const char* SchemeName = "vellamore";
inline constexpr const char* RootAddress = "vellamore://app/";

enum class LinkAction { Load, OpenInBrowser, Refuse };

// InView: the web view itself would navigate (a link, a script setting the location, a reload).
// NewWindow: the page asks for another window (window.open, target "_blank"); none is ever opened.
enum class NavigationKind { InView, NewWindow };

// `address` is the whole address as the web view gives it. Own scheme and "about:" (blank frames) load
// in view only; "http" and "https" open in the browser; "javascript:", "file:", "data:" and every
// other scheme are refused.
LinkAction DecideNavigation(std::string_view address, NavigationKind kind);

} // namespace shell
