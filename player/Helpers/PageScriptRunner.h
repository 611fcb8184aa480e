#pragma once

#include "Helpers/ScriptRunner.h"

namespace Morvanel::UI::Helpers {

// Runs snippets in the page the WebAssembly module lives in (emscripten builds only). Each snippet
// becomes the body of a function whose parameters are "$0", "$1", ..., compiled once and cached.
class PageScriptRunner final : public ScriptRunner {
public:
    std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args) override;
};

} // namespace Morvanel::UI::Helpers
