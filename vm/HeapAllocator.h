#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Morvanel::VM {

// One block of the heap.
struct HeapEntry {
    std::uint32_t Start = 0;
    std::uint32_t Length = 0;
    friend bool operator==(const HeapEntry&, const HeapEntry&) = default;
};

// The blocks the story allocates with malloc, in a heap above the memory size in force at the first
// allocation. Memory grows and shrinks through the requester, which answers whether memory now has the
// asked size.
//
// The block table is bounded as memory is: an allocation that would take it past MAX_BLOCKS answers 0,
// so the table, its saved record and the undo states' copies of it cost a fixed most, whatever sizes
// the story asks for.
class HeapAllocator {
public:
    using MemoryRequester = std::function<bool(std::uint32_t newEndMem)>;

    // 1 Mi blocks: 8 MiB of table (and as much again at most for the free blocks between them), 8 MiB
    // for each saved record of it.
    static constexpr std::uint32_t MAX_BLOCKS = 1u << 20;

    HeapAllocator(std::uint32_t heapAddress, MemoryRequester requester);
    // Rebuilds a heap from its saved record; std::invalid_argument when the record is short, holds more
    // than MAX_BLOCKS blocks or its memory cannot be had.
    HeapAllocator(std::span<const std::uint8_t> savedRecord, MemoryRequester requester);

    // The block's address, or 0 when it cannot be had: memory refused, the limit reached, or MAX_BLOCKS
    // blocks allocated already.
    std::uint32_t Alloc(std::uint32_t size);
    // Frees the block starting at the address; any other address does nothing.
    void Free(std::uint32_t address);
    // The saved record: heap start, block count, then start and length of each block in address order.
    std::vector<std::uint8_t> Save() const;

    std::uint32_t Address() const { return heapAddress_; }
    std::uint32_t Size() const { return heapExtent_; }
    std::uint32_t MaxSize() const { return maxHeapExtent_; }
    void SetMaxSize(std::uint32_t value) { maxHeapExtent_ = value; }
    std::uint32_t BlockCount() const { return static_cast<std::uint32_t>(blocks_.size()); }
    const std::vector<HeapEntry>& Blocks() const { return blocks_; }
    const std::vector<HeapEntry>& FreeBlocks() const { return freeList_; }

private:
    void DropFreeBlocksFrom(std::uint32_t address);

    std::uint32_t heapAddress_ = 0;
    MemoryRequester setEndMem_;
    std::vector<HeapEntry> blocks_;
    std::vector<HeapEntry> freeList_;
    std::uint32_t endMem_ = 0;
    std::uint32_t heapExtent_ = 0;
    std::uint32_t maxHeapExtent_ = 0;
};

} // namespace Morvanel::VM
