#pragma once

#include <stdexcept>
#include <string>

namespace Morvanel::VM {

// A fault of the running story. Its message is a fixed English text; the run ends with it.
class VMException : public std::runtime_error {
public:
    explicit VMException(const std::string& message) : std::runtime_error(message) {}
};

// Errors of the story image or a save container are argument errors (std::invalid_argument) with fixed
// English messages; so is an invalid operand type.

} // namespace Morvanel::VM
