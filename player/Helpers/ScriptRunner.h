#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Morvanel::UI::Helpers {

// A failure of a snippet run in the page (the script threw, or no page is there to run it).
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a short script snippet in the host page. The arguments are bound to the names "$0", "$1", ...
// as values, never pasted into the code. The result is the snippet's value as text (numbers in
// their script text form), or none when it is null or undefined. Failures throw ScriptError.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    virtual std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args) = 0;
};

} // namespace Morvanel::UI::Helpers
