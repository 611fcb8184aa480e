#pragma once
// Decoding of one complete Brotli stream through small fixed buffers.
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace shell {

class BrotliError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws BrotliError("Unexpected EOF") when the stream ends before its data is complete.
std::vector<std::uint8_t> DecodeBrotli(std::string_view stream);

} // namespace shell
