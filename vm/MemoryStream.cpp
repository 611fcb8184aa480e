#include "MemoryStream.h"

#include <algorithm>
#include <stdexcept>

namespace Morvanel::VM {

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
    if (closed) throw std::logic_error("Cannot access a closed stream.");
    if (position + bytes.size() > data.size()) data.resize(position + bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(position));
    position += bytes.size();
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> bytes) {
    if (closed) throw std::logic_error("Cannot access a closed stream.");
    if (position >= data.size()) return 0;
    const std::size_t count = std::min(bytes.size(), data.size() - position);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(position), count, bytes.begin());
    position += count;
    return count;
}

} // namespace Morvanel::VM
