/*
 * Tabulates where a navigation ends up: DecideNavigation takes the address, whether it stays in
 * the view or asks for a new window, and whether the reader's gesture caused it, and answers Load,
 * OpenInBrowser or Refuse. The first test keeps the gesture at Yes and varies address and kind.
 * The second withholds the gesture and shows which of those answers change.
 */
#include "LinkPolicy.h"

#include <gtest/gtest.h>

namespace {

using shell::LinkAction;
using shell::NavigationKind;
using shell::UserGesture;

TEST(LinkPolicy, WebAddressesGoToTheBrowserAndOnlyTheOwnOriginLoadsInTheView) {
    // One address with the answer expected for each kind of navigation.
    struct Case {
        const char* Address;
        LinkAction InView;
        LinkAction NewWindow;
    };
    const Case cases[] = {
        {"https://example.org/vellamore/", LinkAction::OpenInBrowser, LinkAction::OpenInBrowser},
        {"http://example.org/plain", LinkAction::OpenInBrowser, LinkAction::OpenInBrowser},
        {"HTTPS://EXAMPLE.ORG/", LinkAction::OpenInBrowser, LinkAction::OpenInBrowser},
        {"vellamore://app/", LinkAction::Load, LinkAction::Refuse},
        {"vellamore://app/index.html?date=2026", LinkAction::Load, LinkAction::Refuse},
        {"about:blank", LinkAction::Load, LinkAction::Refuse},
        {"javascript:document.title='opened'", LinkAction::Refuse, LinkAction::Refuse},
        {"JavaScript:void(0)", LinkAction::Refuse, LinkAction::Refuse},
        {"file:///etc/hostname", LinkAction::Refuse, LinkAction::Refuse},
        {"data:text/html,<p>x</p>", LinkAction::Refuse, LinkAction::Refuse},
        {"mailto:someone@example.org", LinkAction::Refuse, LinkAction::Refuse},
        {"ftp://example.org/", LinkAction::Refuse, LinkAction::Refuse},
        {"httpx://example.org/", LinkAction::Refuse, LinkAction::Refuse},
        {"https-evil:x", LinkAction::Refuse, LinkAction::Refuse},
        {"/relative/path", LinkAction::Refuse, LinkAction::Refuse},
        {"", LinkAction::Refuse, LinkAction::Refuse},
        {":https://example.org/", LinkAction::Refuse, LinkAction::Refuse},
    };
    for (const Case& c : cases) {
        // The gesture is Yes in both calls, so a difference within a row comes from the kind of
        // navigation alone.
        EXPECT_EQ(shell::DecideNavigation(c.Address, NavigationKind::InView, UserGesture::Yes), c.InView)
            << c.Address;
        EXPECT_EQ(shell::DecideNavigation(c.Address, NavigationKind::NewWindow, UserGesture::Yes),
                  c.NewWindow)
            << c.Address;
    }
}

// A script's own navigation (a frame it adds, a timer setting the location) never reaches the browser;
// what loads in the view is the same with or without the reader.
TEST(LinkPolicy, OnlyTheReadersGestureOpensTheBrowser) {
    // Both addresses go to the browser in the table above; only the missing gesture turns the
    // answer into Refuse, for either kind.
    for (const char* address : {"https://example.org/vellamore/", "http://example.org/plain"}) {
        EXPECT_EQ(shell::DecideNavigation(address, NavigationKind::InView, UserGesture::No),
                  LinkAction::Refuse);
        EXPECT_EQ(shell::DecideNavigation(address, NavigationKind::NewWindow, UserGesture::No),
                  LinkAction::Refuse);
    }
    // Addresses that load inside the view do not depend on the gesture, and one refused with a
    // gesture stays refused without it.
    EXPECT_EQ(shell::DecideNavigation("vellamore://app/", NavigationKind::InView, UserGesture::No),
              LinkAction::Load);
    EXPECT_EQ(shell::DecideNavigation("about:blank", NavigationKind::InView, UserGesture::No),
              LinkAction::Load);
    EXPECT_EQ(shell::DecideNavigation("file:///etc/hostname", NavigationKind::InView, UserGesture::No),
              LinkAction::Refuse);
}

} // namespace
