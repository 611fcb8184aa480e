#pragma once

#include <stdexcept>

namespace Morvanel::UI::Helpers {

// A text that should have held a number did not.
class NumberFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A named file or embedded resource does not exist.
class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A data file is not well-formed XML.
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Morvanel::UI::Helpers
