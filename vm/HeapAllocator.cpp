#include "HeapAllocator.h"

#include "BigEndian.h"

#include <algorithm>
#include <stdexcept>

namespace Morvanel::VM {

namespace {

bool ByStart(const HeapEntry& a, const HeapEntry& b) {
    return a.Start < b.Start;
}

} // namespace

HeapAllocator::HeapAllocator(std::uint32_t heapAddress, MemoryRequester requester)
    : heapAddress(heapAddress), setEndMem(std::move(requester)), endMem(heapAddress) {}

HeapAllocator::HeapAllocator(std::span<const std::uint8_t> savedRecord, MemoryRequester requester)
    : setEndMem(std::move(requester)) {
    if (savedRecord.size() < 8) throw std::invalid_argument("Saved heap record is too short");
    heapAddress = BigEndian::ReadInt32(savedRecord.data(), 0);
    const std::uint32_t count = BigEndian::ReadInt32(savedRecord.data(), 4);
    if ((savedRecord.size() - 8) / 8 < count) throw std::invalid_argument("Saved heap record is too short");
    std::uint64_t next = heapAddress;
    for (std::uint32_t i = 0; i < count; ++i) {
        const HeapEntry entry{BigEndian::ReadInt32(savedRecord.data(), 8 + 8 * i),
                              BigEndian::ReadInt32(savedRecord.data(), 12 + 8 * i)};
        blocks.push_back(entry);
    }
    // Blocks are sorted before the gaps are computed, so an unordered record cannot give overlapping or
    // negative free blocks.
    std::sort(blocks.begin(), blocks.end(), ByStart);
    for (const HeapEntry& entry : blocks) {
        const std::uint64_t end = std::uint64_t{entry.Start} + entry.Length;
        if (entry.Start < next || end > 0xFFFFFFFFu)
            throw std::invalid_argument("Saved heap record holds overlapping blocks");
        if (entry.Start > next)
            freeList.push_back(
                {static_cast<std::uint32_t>(next), static_cast<std::uint32_t>(entry.Start - next)});
        next = end;
    }
    endMem = static_cast<std::uint32_t>(next);
    heapExtent = endMem - heapAddress;
    if (!setEndMem(endMem)) throw std::invalid_argument("Can't allocate VM memory to fit saved heap");
}

std::uint32_t HeapAllocator::Alloc(std::uint32_t size) {
    HeapEntry result{};
    const auto fit = std::find_if(freeList.begin(), freeList.end(),
                                  [size](const HeapEntry& e) { return e.Length >= size; });
    if (fit != freeList.end()) {
        result = {fit->Start, size};
        if (fit->Length > size) {
            fit->Start += size;
            fit->Length -= size;
        } else {
            freeList.erase(fit);
        }
    } else {
        const std::uint64_t newExtent = std::uint64_t{heapExtent} + size;
        if (maxHeapExtent != 0 && newExtent > maxHeapExtent) return 0;
        if (std::uint64_t{heapAddress} + newExtent > 0xFFFFFFFFu) return 0;
        result = {heapAddress + heapExtent, size};
        if (std::uint64_t{result.Start} + size > endMem) {
            std::uint64_t amount = std::max<std::uint64_t>(std::uint64_t{heapExtent} * 5 / 4, newExtent);
            if (maxHeapExtent != 0) amount = std::min<std::uint64_t>(amount, maxHeapExtent);
            if (std::uint64_t{heapAddress} + amount > 0xFFFFFFFFu) amount = 0xFFFFFFFFu - heapAddress;
            const auto newEnd = static_cast<std::uint32_t>(heapAddress + amount);
            if (!setEndMem(newEnd)) return 0;
            endMem = newEnd;
        }
        heapExtent = static_cast<std::uint32_t>(newExtent);
    }
    blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), result, ByStart), result);
    return result.Start;
}

void HeapAllocator::Free(std::uint32_t address) {
    const HeapEntry key{address, 0};
    const auto it = std::lower_bound(blocks.begin(), blocks.end(), key, ByStart);
    if (it == blocks.end() || it->Start != address) return;
    const HeapEntry block = *it;
    blocks.erase(it);

    const bool topDropped = block.Start + block.Length == heapAddress + heapExtent;
    if (topDropped)
        heapExtent = blocks.empty() ? 0 : blocks.back().Start + blocks.back().Length - heapAddress;

    auto pos = freeList.insert(std::upper_bound(freeList.begin(), freeList.end(), block, ByStart), block);
    if (pos + 1 != freeList.end() && pos->Start + pos->Length == (pos + 1)->Start) {
        pos->Length += (pos + 1)->Length;
        freeList.erase(pos + 1);
    }
    if (pos != freeList.begin() && (pos - 1)->Start + (pos - 1)->Length == pos->Start) {
        (pos - 1)->Length += pos->Length;
        freeList.erase(pos);
    }
    if (topDropped) DropFreeBlocksFrom(heapAddress + heapExtent);

    if (!blocks.empty() && heapExtent <= (endMem - heapAddress) / 2) {
        const std::uint32_t newEnd = heapAddress + heapExtent;
        if (setEndMem(newEnd)) {
            endMem = newEnd;
            DropFreeBlocksFrom(newEnd);
        }
    }
}

void HeapAllocator::DropFreeBlocksFrom(std::uint32_t address) {
    std::erase_if(freeList, [address](const HeapEntry& e) { return e.Start >= address; });
}

std::vector<std::uint8_t> HeapAllocator::Save() const {
    std::vector<std::uint8_t> record(8 + 8 * blocks.size());
    BigEndian::WriteInt32(record.data(), 0, heapAddress);
    BigEndian::WriteInt32(record.data(), 4, static_cast<std::uint32_t>(blocks.size()));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        BigEndian::WriteInt32(record.data(), static_cast<std::uint32_t>(8 + 8 * i), blocks[i].Start);
        BigEndian::WriteInt32(record.data(), static_cast<std::uint32_t>(12 + 8 * i), blocks[i].Length);
    }
    return record;
}

} // namespace Morvanel::VM
