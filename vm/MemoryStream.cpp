/*
 * Reads and writes share one position, which each moves forward by the bytes handled.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <stdexcept>

namespace Morvanel::VM {

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
    if (closed_) throw std::logic_error("Cannot access a closed stream.");
    // After a seek past the end the gap is filled with zeros.
    if (position_ + bytes.size() > data_.size()) data_.resize(position_ + bytes.size());
    std::copy(bytes.begin(), bytes.end(), data_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += bytes.size();
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> bytes) {
    if (closed_) throw std::logic_error("Cannot access a closed stream.");
    // Seek may have gone past the end, where the subtraction below would wrap.
    if (position_ >= data_.size()) return 0;
    const std::size_t count = std::min(bytes.size(), data_.size() - position_);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(position_), count, bytes.begin());
    position_ += count;
    return count;
}

} // namespace Morvanel::VM
