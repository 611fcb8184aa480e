/*
 * Hands out blocks of a heap that lies between heapAddress_ and endMem_, the end of memory last
 * granted by the requester. Alloc takes the first free gap that fits, else extends the used part,
 * heapExtent_, and asks for more memory when that runs past endMem_. Free gives a block back,
 * joins it with free neighbours and may shrink memory. Used and free blocks are both kept sorted
 * by start, which the searches and joins rely on. Save writes only the used blocks, and the second
 * constructor works out the gaps again.
 */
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
    : heapAddress_(heapAddress), setEndMem_(std::move(requester)), endMem_(heapAddress) {}

HeapAllocator::HeapAllocator(std::span<const std::uint8_t> savedRecord, MemoryRequester requester)
    : setEndMem_(std::move(requester)) {
    if (savedRecord.size() < 8) throw std::invalid_argument("Saved heap record is too short");
    heapAddress_ = BigEndian::ReadInt32(savedRecord.data(), 0);
    const std::uint32_t count = BigEndian::ReadInt32(savedRecord.data(), 4);
    // Dividing the size avoids an overflow in 8 * count: a record of 24 bytes holds at most 2
    // blocks.
    if ((savedRecord.size() - 8) / 8 < count) throw std::invalid_argument("Saved heap record is too short");
    if (count > MAX_BLOCKS) throw std::invalid_argument("Saved heap record holds too many blocks");
    blocks_.reserve(count);
    std::uint64_t next = heapAddress_;
    for (std::uint32_t i = 0; i < count; ++i) {
        const HeapEntry entry{BigEndian::ReadInt32(savedRecord.data(), 8 + 8 * i),
                              BigEndian::ReadInt32(savedRecord.data(), 12 + 8 * i)};
        blocks_.push_back(entry);
    }
    // Blocks are sorted before the gaps are computed, so an unordered record cannot give overlapping or
    // negative free blocks.
    std::sort(blocks_.begin(), blocks_.end(), ByStart);
    for (const HeapEntry& entry : blocks_) {
        const std::uint64_t end = std::uint64_t{entry.Start} + entry.Length;
        if (entry.Start < next || end > 0xFFFFFFFFu)
            throw std::invalid_argument("Saved heap record holds overlapping blocks");
        // `next` is the end of the block before. With the heap at 1000 and a first block at 1010
        // of length 20, the gap {1000, 10} becomes free and `next` goes to 1030.
        if (entry.Start > next)
            freeList_.push_back(
                {static_cast<std::uint32_t>(next), static_cast<std::uint32_t>(entry.Start - next)});
        next = end;
    }
    endMem_ = static_cast<std::uint32_t>(next);
    heapExtent_ = endMem_ - heapAddress_;
    if (!setEndMem_(endMem_)) throw std::invalid_argument("Can't allocate VM memory to fit saved heap");
}

std::uint32_t HeapAllocator::Alloc(std::uint32_t size) {
    if (blocks_.size() >= MAX_BLOCKS) return 0;
    HeapEntry result{};
    const auto fit = std::find_if(freeList_.begin(), freeList_.end(),
                                  [size](const HeapEntry& e) { return e.Length >= size; });
    if (fit != freeList_.end()) {
        result = {fit->Start, size};
        // A larger gap is cut from its front in place, which keeps the list in order.
        if (fit->Length > size) {
            fit->Start += size;
            fit->Length -= size;
        } else {
            freeList_.erase(fit);
        }
    } else {
        const std::uint64_t newExtent = std::uint64_t{heapExtent_} + size;
        if (maxHeapExtent_ != 0 && newExtent > maxHeapExtent_) return 0;
        if (std::uint64_t{heapAddress_} + newExtent > 0xFFFFFFFFu) return 0;
        result = {heapAddress_ + heapExtent_, size};
        if (std::uint64_t{result.Start} + size > endMem_) {
            // Grows by a quarter more than the used part, so that not each allocation asks for
            // memory. With 1000 bytes used and 100 asked, 1250 are requested; the 150 left over
            // are not in the free list but are reached through heapExtent_.
            std::uint64_t amount = std::max<std::uint64_t>(std::uint64_t{heapExtent_} * 5 / 4, newExtent);
            if (maxHeapExtent_ != 0) amount = std::min<std::uint64_t>(amount, maxHeapExtent_);
            if (std::uint64_t{heapAddress_} + amount > 0xFFFFFFFFu) amount = 0xFFFFFFFFu - heapAddress_;
            const auto newEnd = static_cast<std::uint32_t>(heapAddress_ + amount);
            // A refusal returns before the extent or the lists have changed.
            if (!setEndMem_(newEnd)) return 0;
            endMem_ = newEnd;
        }
        heapExtent_ = static_cast<std::uint32_t>(newExtent);
    }
    blocks_.insert(std::upper_bound(blocks_.begin(), blocks_.end(), result, ByStart), result);
    return result.Start;
}

void HeapAllocator::Free(std::uint32_t address) {
    const HeapEntry key{address, 0};
    const auto it = std::lower_bound(blocks_.begin(), blocks_.end(), key, ByStart);
    if (it == blocks_.end() || it->Start != address) return;
    const HeapEntry block = *it;
    blocks_.erase(it);

    // When the topmost block goes, the used part falls back to the end of the last block left, or
    // to 0.
    const bool topDropped = block.Start + block.Length == heapAddress_ + heapExtent_;
    if (topDropped)
        heapExtent_ = blocks_.empty() ? 0 : blocks_.back().Start + blocks_.back().Length - heapAddress_;

    auto pos = freeList_.insert(std::upper_bound(freeList_.begin(), freeList_.end(), block, ByStart), block);
    // The following neighbour is joined first; erasing it leaves `pos` valid for the join with the
    // one before.
    if (pos + 1 != freeList_.end() && pos->Start + pos->Length == (pos + 1)->Start) {
        pos->Length += (pos + 1)->Length;
        freeList_.erase(pos + 1);
    }
    if (pos != freeList_.begin() && (pos - 1)->Start + (pos - 1)->Length == pos->Start) {
        (pos - 1)->Length += pos->Length;
        freeList_.erase(pos);
    }
    // Space above the used part is handed out by extending it, so a free entry there would let the
    // same bytes be given twice.
    if (topDropped) DropFreeBlocksFrom(heapAddress_ + heapExtent_);

    // Memory shrinks once half or less of it is used: of 1250 bytes with 600 used, it is cut to
    // 600. If the requester refuses, endMem_ stays.
    if (!blocks_.empty() && heapExtent_ <= (endMem_ - heapAddress_) / 2) {
        const std::uint32_t newEnd = heapAddress_ + heapExtent_;
        if (setEndMem_(newEnd)) {
            endMem_ = newEnd;
            DropFreeBlocksFrom(newEnd);
        }
    }
}

void HeapAllocator::DropFreeBlocksFrom(std::uint32_t address) {
    std::erase_if(freeList_, [address](const HeapEntry& e) { return e.Start >= address; });
}

std::vector<std::uint8_t> HeapAllocator::Save() const {
    std::vector<std::uint8_t> record(8 + 8 * blocks_.size());
    BigEndian::WriteInt32(record.data(), 0, heapAddress_);
    BigEndian::WriteInt32(record.data(), 4, static_cast<std::uint32_t>(blocks_.size()));
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        BigEndian::WriteInt32(record.data(), static_cast<std::uint32_t>(8 + 8 * i), blocks_[i].Start);
        BigEndian::WriteInt32(record.data(), static_cast<std::uint32_t>(12 + 8 * i), blocks_[i].Length);
    }
    return record;
}

} // namespace Morvanel::VM
