#include "Helpers/HostPage.h"

#ifdef __EMSCRIPTEN__
#include "Helpers/PageScriptRunner.h"
#endif

namespace Morvanel::UI::Helpers {

std::shared_ptr<ScriptRunner>& HostPage::Runner() {
#ifdef __EMSCRIPTEN__
    static std::shared_ptr<ScriptRunner> runner = std::make_shared<PageScriptRunner>();
#else
    static std::shared_ptr<ScriptRunner> runner;
#endif
    return runner;
}

void HostPage::SetScriptRunner(std::shared_ptr<ScriptRunner> runner) {
    Runner() = std::move(runner);
}

std::optional<std::string> HostPage::Run(std::string_view snippet, std::span<const std::string> args) {
    const std::shared_ptr<ScriptRunner> runner = Runner();
    if (!runner) throw ScriptError("no host page to run scripts in");
    return runner->Run(snippet, args);
}

} // namespace Morvanel::UI::Helpers
