/*
 * Sorts an address by its scheme alone, then by who asked and where it would open; whatever
 * matches no rule is refused.
 */
#include "LinkPolicy.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace shell {
namespace {

// The scheme of an address, lower-cased; empty when the address has none.
std::string SchemeOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme(address.substr(0, colon));
    // The colon may belong to a path: in "/a:b" the slash fails this test, so the address has no
    // scheme.
    const bool valid =
        std::isalpha(static_cast<unsigned char>(scheme[0])) &&
        std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
    if (!valid) return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return scheme;
}

} // namespace

LinkAction DecideNavigation(std::string_view address, NavigationKind kind, UserGesture gesture) {
    const std::string scheme = SchemeOf(address);
    // Tested before the kind, so a web address never loads in the view, even for a click there.
    if (scheme == "http" || scheme == "https")
        return gesture == UserGesture::Yes ? LinkAction::OpenInBrowser : LinkAction::Refuse;
    if (kind == NavigationKind::InView && (scheme == SchemeName || scheme == "about"))
        return LinkAction::Load;
    return LinkAction::Refuse;
}

} // namespace shell
