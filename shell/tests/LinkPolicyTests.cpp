#include "LinkPolicy.h"

#include <gtest/gtest.h>

namespace {

using shell::LinkAction;
using shell::NavigationKind;

TEST(LinkPolicy, WebAddressesGoToTheBrowserAndOnlyTheOwnOriginLoadsInTheView) {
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
        EXPECT_EQ(shell::DecideNavigation(c.Address, NavigationKind::InView), c.InView) << c.Address;
        EXPECT_EQ(shell::DecideNavigation(c.Address, NavigationKind::NewWindow), c.NewWindow) << c.Address;
    }
}

} // namespace
