#pragma once

#include "Helpers/ScriptRunner.h"

#include <memory>

namespace Morvanel::UI::Helpers {

// The host page the player runs in, reached through script snippets. In the page the runner is the
// page itself; natively there is none until a test or the headless backend installs one.
class HostPage {
public:
    static void SetScriptRunner(std::shared_ptr<ScriptRunner> runner);

    // Throws ScriptError when no runner is installed or the snippet fails.
    static std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args = {});

private:
    static std::shared_ptr<ScriptRunner>& Runner();
};

} // namespace Morvanel::UI::Helpers
