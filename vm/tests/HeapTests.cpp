/*
 * Checks the heap's block table first on its own, then through a running story. The direct tests
 * give a HeapAllocator a PretendMemory, which plays the part of engine memory by granting or
 * refusing a request for a new end address. The story tests assemble opcodes, run them in a
 * Harness and read the results back from RAM, where each step stores to its own offset. A refused
 * allocation answers 0 and leaves the table as it was.
 */
#include "EngineHarness.h"
#include "HeapAllocator.h"

#include <gtest/gtest.h>

using namespace Morvanel::VM;
using namespace VmTest;

namespace {

// A heap over a pretend memory whose size the requester sets.
struct PretendMemory {
    std::uint32_t size = 0x1000;
    std::uint32_t limit = 0xFFFFFFFF;
    // The heap asks for an end address, not for a number of extra bytes, and the grant is rounded
    // up to a multiple of 256: 0x1018 becomes 0x1100. The lambda keeps a pointer to this object,
    // so the PretendMemory must outlive the heap and stay where it is.
    HeapAllocator::MemoryRequester Requester() {
        return [this](std::uint32_t n) {
            if (n > limit) return false;
            size = (n + 255) / 256 * 256;
            return true;
        };
    }
};

// Treats both ranges as half-open, so neighbours don't overlap: for 16 bytes at 0x1000 and 16 at
// 0x1010 the second test is 0x1010 < 0x1010, which is false.
bool Overlap(std::uint32_t a, std::uint32_t la, std::uint32_t b, std::uint32_t lb) {
    return a < b + lb && b < a + la;
}

TEST(Heap, FirstFitReusesFreedSpace) {
    PretendMemory memory;
    HeapAllocator heap(0x1000, memory.Requester());
    const std::uint32_t a = heap.Alloc(16), b = heap.Alloc(16), c = heap.Alloc(16);
    EXPECT_EQ(a, 0x1000u);
    EXPECT_EQ(b, 0x1010u);
    heap.Free(c);
    const std::uint32_t d = heap.Alloc(32), e = heap.Alloc(16);
    EXPECT_FALSE(Overlap(d, 32, e, 16));
    EXPECT_FALSE(Overlap(d, 32, a, 16));
    EXPECT_FALSE(Overlap(e, 16, b, 16));
    EXPECT_EQ(heap.BlockCount(), 4u);
}

TEST(Heap, FreeingBetweenTwoFreeBlocksMergesAllThree) {
    PretendMemory memory;
    HeapAllocator heap(0x1000, memory.Requester());
    const std::uint32_t a = heap.Alloc(8), b = heap.Alloc(8), c = heap.Alloc(8);
    heap.Alloc(8); // keeps the top up
    // With a at 0x1000, b at 0x1008 and c at 0x1010, freeing the outer two leaves two separate
    // entries; freeing b must then join both neighbours into one entry of 24 bytes.
    heap.Free(a);
    heap.Free(c);
    ASSERT_EQ(heap.FreeBlocks().size(), 2u);
    heap.Free(b);
    ASSERT_EQ(heap.FreeBlocks().size(), 1u);
    EXPECT_EQ(heap.FreeBlocks()[0], (HeapEntry{a, 24}));
    heap.Free(b); // twice: nothing happens
    heap.Free(0x1234);
    EXPECT_EQ(heap.FreeBlocks().size(), 1u);
    EXPECT_EQ(heap.BlockCount(), 1u);
}

TEST(Heap, LimitAndRefusedMemoryAnswerZero) {
    PretendMemory memory;
    HeapAllocator heap(0x1000, memory.Requester());
    heap.SetMaxSize(100);
    EXPECT_NE(heap.Alloc(60), 0u);
    EXPECT_EQ(heap.Alloc(50), 0u);
    PretendMemory tight;
    // The first 64 bytes end exactly at this limit, 0x1040, and are granted; the next 64 would end
    // at 0x1080 and are refused, and the size must stay at 64.
    tight.limit = 0x1000 + 64;
    HeapAllocator small(0x1000, tight.Requester());
    EXPECT_NE(small.Alloc(64), 0u);
    EXPECT_EQ(small.Alloc(64), 0u);
    EXPECT_EQ(small.Size(), 64u);
}

TEST(Heap, SavedRecordRebuildsFreeGaps) {
    PretendMemory memory;
    // Big-endian words: heap start 0x1000, block count 2, then a start and a length for each
    // block, 0x1010 before 0x1000. Sorting shows a gap from 0x1008 to 0x1010, and the end at
    // 0x1018 makes the memory grow to 0x1100.
    const std::vector<std::uint8_t> record{0, 0, 0x10, 0, 0, 0,    0, 2, 0, 0, 0x10, 0x10, 0,
                                           0, 0, 8,    0, 0, 0x10, 0, 0, 0, 0, 8}; // unsorted on purpose
    HeapAllocator heap(record, memory.Requester());
    ASSERT_EQ(heap.BlockCount(), 2u);
    EXPECT_EQ(heap.Blocks()[0].Start, 0x1000u);
    ASSERT_EQ(heap.FreeBlocks().size(), 1u);
    EXPECT_EQ(heap.FreeBlocks()[0], (HeapEntry{0x1008, 8}));
    EXPECT_EQ(heap.Size(), 24u);
    EXPECT_EQ(memory.size, 0x1100u);
    const std::vector<std::uint8_t> saved = heap.Save();
    // Eight bytes of header and eight for each of two blocks. Byte 11 is the low byte of the first
    // start: 0x00 for 0x1000, but 0x10 if 0x1010 had come first.
    EXPECT_EQ(saved.size(), 24u);
    EXPECT_EQ(saved[11], 0x00); // first block saved in address order
}

TEST(Heap, BadRecordsAreRefused) {
    PretendMemory memory;
    memory.limit = 0x1000;
    const std::vector<std::uint8_t> shortRecord{0, 0, 0x10, 0, 0, 0, 0, 2, 0, 0, 0x10, 0};
    EXPECT_THROW(HeapAllocator(shortRecord, memory.Requester()), std::invalid_argument);
    // Well formed, but its one block ends at 0x1100, above the memory's limit of 0x1000.
    const std::vector<std::uint8_t> tooBig{0, 0, 0x10, 0, 0, 0, 0, 1, 0, 0, 0x10, 0, 0, 0, 1, 0};
    try {
        HeapAllocator heap(tooBig, memory.Requester());
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Can't allocate VM memory to fit saved heap");
    }
    PretendMemory any;
    // The blocks cover 0x1000 to 0x1010 and 0x1008 to 0x1018. This memory has no limit, so the
    // overlap is what gets refused.
    const std::vector<std::uint8_t> overlapping{0, 0, 0x10, 0,  0, 0, 0,    2, 0, 0, 0x10, 0,
                                                0, 0, 0,    16, 0, 0, 0x10, 8, 0, 0, 0,    16};
    EXPECT_THROW(HeapAllocator(overlapping, any.Requester()), std::invalid_argument);
}

TEST(Heap, MallocAndMfreeThroughTheStory) {
    StoryBuilder story;
    Begin(story, 2);
    // Neither zero bytes nor 0x80000000 may start a heap: gestalt 8 still answers 0 afterwards,
    // while with an active heap it answers the heap's start.
    story.I(Op::malloc, {C(0), Ram(0)});
    story.I(Op::malloc, {C4(0x80000000), Ram(4)});
    story.I(Op::gestalt, {C(8), C(0), Ram(8)});
    story.I(Op::malloc, {C(16), Local(0)});
    story.I(Op::copy, {Local(0), Ram(12)});
    story.I(Op::getmemsize, {Ram(16)});
    story.I(Op::gestalt, {C(8), C(0), Ram(20)});
    story.I(Op::malloc, {C(16), Local(4)});
    // Freeing the last block ends the heap: memory shrinks back to 0x1000 and gestalt 8 answers 0
    // again, so setmemsize is allowed until the next malloc.
    story.I(Op::mfree, {Local(0)});
    story.I(Op::mfree, {Local(4)});
    story.I(Op::getmemsize, {Ram(24)});
    story.I(Op::gestalt, {C(8), C(0), Ram(28)});
    story.I(Op::setmemsize, {C4(0x2000), Ram(32)});
    story.I(Op::malloc, {C(16), Discard()});
    story.I(Op::setmemsize, {C4(0x3000), Ram(36)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    EXPECT_EQ(run.Fault(), "setmemsize is not allowed while the heap is active");
    EXPECT_EQ(run.Ram(0), 0u);
    EXPECT_EQ(run.Ram(4), 0u);
    EXPECT_EQ(run.Ram(8), 0u);
    EXPECT_EQ(run.Ram(12), 0x1000u);
    EXPECT_EQ(run.Ram(16), 0x1100u);
    EXPECT_EQ(run.Ram(20), 0x1000u);
    EXPECT_EQ(run.Ram(24), 0x1000u);
    EXPECT_EQ(run.Ram(28), 0u);
    EXPECT_EQ(run.Ram(32), 0u);
}

TEST(Heap, EngineLimitAppliesToTheHeap) {
    StoryBuilder story;
    Begin(story);
    story.I(Op::malloc, {C(60), Ram(0)});
    story.I(Op::malloc, {C(50), Ram(4)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    run.engine->SetMaxHeapSize(100);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_NE(run.Ram(0), 0u);
    EXPECT_EQ(run.Ram(4), 0u);
}

// Memory grows through setmemsize and the heap no further than the engine's bound on memory.
TEST(Heap, MemoryGrowsNoFurtherThanTheBound) {
    StoryBuilder story;
    Begin(story);
    story.I(Op::setmemsize, {C4(Engine::DEFAULT_MAX_MEMORY_SIZE + 0x100), Ram(0)});
    // Memory goes from 0x1000 to 0x1800, below the host's bound of 0x1C00. A heap block of 0x1000
    // would then end at 0x2800 and is refused, while one of 0x100 ends at 0x1900.
    story.I(Op::setmemsize, {C4(0x1800), Ram(4)});
    story.I(Op::setmemsize, {C4(0x2000), Ram(8)}); // above the bound the host sets below
    story.I(Op::malloc, {C4(0x1000), Ram(12)});
    story.I(Op::malloc, {C4(0x100), Ram(16)});
    story.I(Op::getmemsize, {Ram(20)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    run.engine->SetMaxMemorySize(0x1C00);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 1u);
    EXPECT_EQ(run.Ram(4), 0u);
    EXPECT_EQ(run.Ram(8), 1u);
    EXPECT_EQ(run.Ram(12), 0u);
    EXPECT_NE(run.Ram(16), 0u);
    EXPECT_EQ(run.Ram(20), 0x1900u);
    EXPECT_EQ(Harness(story).engine->MaxMemorySize(), Engine::DEFAULT_MAX_MEMORY_SIZE);
}

// ---- the bound on the block table ----

constexpr std::uint32_t MaxBlocks = HeapAllocator::MAX_BLOCKS;

// Past the bound on blocks an allocation answers 0, wherever it would go (a free block or the top), and
// changes nothing; a block freed makes room for one more.
TEST(Heap, AllocationsPastTheBlockBoundAnswerZero) {
    PretendMemory memory;
    HeapAllocator heap(0x1000, memory.Requester());
    std::uint32_t allocated = 0;
    for (std::uint32_t i = 0; i < MaxBlocks + 4; ++i)
        allocated += heap.Alloc(2) != 0 ? 1 : 0;
    EXPECT_EQ(allocated, MaxBlocks);
    EXPECT_EQ(heap.BlockCount(), MaxBlocks);
    EXPECT_EQ(heap.Size(), 2 * MaxBlocks);
    // This frees the ninth two-byte block. One byte of it is handed out again, and the byte left
    // at 0x1011 stays a free block that the full table can't use.
    heap.Free(0x1000 + 16);
    EXPECT_EQ(heap.Alloc(1), 0x1000u + 16);
    EXPECT_EQ(heap.Alloc(1), 0u); // the free block would fit, the table has no room
    EXPECT_EQ(heap.BlockCount(), MaxBlocks);
    EXPECT_EQ(heap.FreeBlocks(), (std::vector<HeapEntry>{{0x1000 + 17, 1}}));
}

// A saved record is held to the same bound.
TEST(Heap, ARecordPastTheBlockBoundIsRefused) {
    for (const std::uint32_t count : {MaxBlocks, MaxBlocks + 1}) {
        std::vector<std::uint8_t> record(8 + 8 * std::size_t{count});
        BigEndian::WriteInt32(record.data(), 0, 0x1000);
        BigEndian::WriteInt32(record.data(), 4, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // One-byte blocks laid end to end neither overlap nor leave gaps, so the count alone
            // decides between the two records.
            BigEndian::WriteInt32(record.data(), 8 + 8 * i, 0x1000 + i);
            BigEndian::WriteInt32(record.data(), 12 + 8 * i, 1);
        }
        PretendMemory memory;
        if (count > MaxBlocks) {
            EXPECT_THROW(HeapAllocator(record, memory.Requester()), std::invalid_argument);
        } else {
            EXPECT_EQ(HeapAllocator(record, memory.Requester()).BlockCount(), count);
        }
    }
}

// A story that allocates one byte until it is refused, then saves an undo state: the refusal comes at
// the bound, the undo state is taken, and a block freed can be had again.
TEST(Heap, AStoryAllocatingUntilRefusedStopsAtTheBlockBound) {
    StoryBuilder story;
    Begin(story, 2);
    const int top = story.NewLabel(), refused = story.NewLabel();
    story.Bind(top);
    story.I(Op::malloc, {C(1), Ram(0)});
    story.I(Op::jz, {Ram(0), story.To(refused)});
    // Reached only after a granted allocation, so local 4 keeps the last good address for mfree
    // when the 0 arrives.
    story.I(Op::copy, {Ram(0), Local(4)});
    story.I(Op::add, {Local(0), C(1), Local(0)});
    story.I(Op::jlt, {Local(0), C4(MaxBlocks + 16), story.To(top)});
    story.Bind(refused);
    story.I(Op::copy, {Local(0), Ram(4)});
    story.I(Op::saveundo, {Ram(8)});
    story.I(Op::mfree, {Local(4)});
    story.I(Op::malloc, {C(1), Ram(12)});
    story.I(Op::malloc, {C(1), Ram(16)});
    story.I(Op::copy, {Local(4), Ram(20)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(4), MaxBlocks);
    EXPECT_EQ(run.Ram(8), 0u);
    EXPECT_EQ(run.Ram(12), run.Ram(20));
    EXPECT_EQ(run.Ram(16), 0u);
    ASSERT_NE(run.engine->Heap(), nullptr);
    EXPECT_EQ(run.engine->Heap()->BlockCount(), MaxBlocks);
}

} // namespace
