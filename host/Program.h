#pragma once
#include <string>
#include <vector>

namespace Vellamore::Browser {

class Program {
public:
    // Mounts App on "#app" for the page's address; the page lives on after Main returns.
    static int Main(const std::vector<std::string>& args);
};

} // namespace Vellamore::Browser
