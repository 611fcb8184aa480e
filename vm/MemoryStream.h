#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Morvanel::VM {

// A growable, seekable in-memory byte stream: what the host hands the engine for a save (the engine
// writes the container into it) or a restore (the engine reads it). The engine closes every stream it
// is handed; a host that must act on the finished bytes (storing a save) overrides Close.
class MemoryStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}
    virtual ~MemoryStream() = default;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Writes at the position, growing the stream; throws std::logic_error once closed.
    virtual void Write(std::span<const std::uint8_t> bytes);
    // Reads up to bytes.size() bytes from the position; answers how many were read.
    virtual std::size_t Read(std::span<std::uint8_t> bytes);

    std::size_t Position() const { return position_; }
    void Seek(std::size_t offset) { position_ = offset; }
    std::size_t Length() const { return data_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return data_; }

    virtual void Close() { closed_ = true; }
    bool IsClosed() const { return closed_; }

private:
    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
    bool closed_ = false;
};

} // namespace Morvanel::VM
