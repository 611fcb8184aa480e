#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Storage {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks): how binary files are stored.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Throws std::invalid_argument for text that is not Base64 of this form.
    static std::vector<std::uint8_t> Decode(std::string_view text);
};

} // namespace Morvanel::UI::Storage
