/*
 * Runs script snippets through the runner that was set or, without one, through the current host's
 * backend.
 */
#include "Helpers/HostPage.h"

#include "toolkit/core/Host.h"

#include <exception>

namespace Morvanel::UI::Helpers {

std::shared_ptr<ScriptRunner>& HostPage::Runner() {
    static std::shared_ptr<ScriptRunner> runner;
    return runner;
}

void HostPage::SetScriptRunner(std::shared_ptr<ScriptRunner> runner) {
    Runner() = std::move(runner);
}

std::optional<std::string> HostPage::Run(std::string_view snippet, std::span<const std::string> args) {
    // The copied pointer keeps the runner alive during the call, even if SetScriptRunner replaces
    // it meanwhile. Its exceptions pass through unchanged, unlike the backend's.
    if (const std::shared_ptr<ScriptRunner> runner = Runner()) return runner->Run(snippet, args);
    toolkit::Host* const host = toolkit::Host::TryCurrent();
    if (!host) throw ScriptError("no host page to run scripts in");
    try {
        return host->GetBackend().RunScript(snippet, args);
    } catch (const std::exception& e) {
        throw ScriptError(e.what());
    }
}

} // namespace Morvanel::UI::Helpers
