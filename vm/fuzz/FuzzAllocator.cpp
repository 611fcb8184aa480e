// The fuzz targets' allocator: a request above a fixed size fails with std::bad_alloc, as it would on a
// machine without that much memory, so inputs that ask for gigabytes test the engine's refusals instead
// of exhausting the fuzzer's memory.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t AllocationLimit = std::size_t{64} << 20;

void* Allocate(std::size_t size) {
    if (size > AllocationLimit) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void* AllocateNoThrow(std::size_t size) noexcept {
    return size > AllocationLimit ? nullptr : std::malloc(size == 0 ? 1 : size);
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
