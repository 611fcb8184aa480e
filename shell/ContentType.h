#pragma once
// The content type a served file gets: from its leading bytes when they name a format, else from the
// extension of the requested path.
#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

// The format named by the file's leading bytes, or "" when none is recognised.
std::string_view SniffContentType(std::span<const std::uint8_t> body);
// The type by the text after the last "." of the path.
std::string_view ContentTypeByExtension(std::string_view path);
// ".svg" paths skip the sniffing; a sniffed "text/plain" falls through to the extension.
std::string_view ContentTypeOf(std::span<const std::uint8_t> body, std::string_view path);

} // namespace shell
