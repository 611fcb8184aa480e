#pragma once

#include "Helpers/ScriptRunner.h"

#include <memory>

namespace Morvanel::UI::Helpers {

// The host page the player runs in, reached through script snippets: the user-interface host's
// backend runs them (in the page, or the headless backend's local storage), unless a runner is set.
class HostPage {
public:
    // A runner of its own in place of the host's backend; none returns to the backend.
    static void SetScriptRunner(std::shared_ptr<ScriptRunner> runner);

    // Throws ScriptError when there is neither a runner nor a host, or the snippet fails.
    static std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args = {});

private:
    static std::shared_ptr<ScriptRunner>& Runner();
};

} // namespace Morvanel::UI::Helpers
