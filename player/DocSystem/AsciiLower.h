#pragma once

#include <string>
#include <string_view>

namespace Morvanel::UI::DocSystem {

// ASCII letters lowered; other bytes (UTF-8 sequences included) unchanged.
inline std::string AsciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

} // namespace Morvanel::UI::DocSystem
