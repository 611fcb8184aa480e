/*
 * Checks how a story file is accepted or refused and how its memory map behaves afterwards.
 * Loading tests build a small valid image, spoil one thing in it and compare the message of the
 * exception thrown by the Engine constructor. Memory tests mostly work on a UlxImage directly,
 * without running a story, and cover the ROM limit, growing and shrinking, and the return to the
 * original contents.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

using namespace Morvanel::VM;
using namespace VmTest;

namespace {

// The version holds the major number in its upper 16 bits, then one byte each for minor and patch,
// so 0x00030100 is 3.1.0.
std::vector<std::uint8_t> MinimalImage(std::uint32_t version = 0x00030100) {
    StoryBuilder story;
    story.version = version;
    Begin(story);
    story.I(Op::return_, {C(0)});
    return story.Build();
}

// An empty result means that the image was accepted. An exception of another type is not caught
// and fails the test.
std::string LoadError(const std::vector<std::uint8_t>& image) {
    try {
        Engine engine(image);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

TEST(UlxImage, RefusesBadFilesWithTheirMessages) {
    std::vector<std::uint8_t> shortFile(35, 0);
    std::vector<std::uint8_t> wrongMagic = MinimalImage();
    // 36 bytes is the size of the header and the smallest that passes the size check, so the magic
    // number is what gets refused.
    wrongMagic.resize(36);
    wrongMagic[0] = 'X';
    std::vector<std::uint8_t> changed = MinimalImage();
    // Byte 40 lies after the header, so the header fields stay valid and only the checksum can
    // reveal the change.
    changed[40] ^= 1;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
        const char* message;
    } cases[] = {
        {"35 bytes", shortFile, ".ulx file is too small"},
        {"36 bytes with another magic", wrongMagic, ".ulx file has wrong magic number"},
        {"one byte changed", changed, ".ulx file has incorrect checksum"},
        {"version 1.0", MinimalImage(0x00010000), "Game version is out of the supported range"},
        {"version 3.2", MinimalImage(0x00030200), "Game version is out of the supported range"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.image), c.message) << c.name;
}

TEST(UlxImage, AcceptsTheSupportedVersions) {
    for (const std::uint32_t version : {0x00020000u, 0x00030100u, 0x00030101u, 0x000301FFu})
        EXPECT_EQ(LoadError(MinimalImage(version)), "") << std::hex << version;
}

TEST(UlxImage, HeaderThatCannotBeHonouredIsRefused) {
    std::vector<std::uint8_t> image = MinimalImage();
    // The stored checksum is not updated after these edits. The messages expected here therefore
    // also show that the header fields are checked before the checksum.
    BigEndian::WriteInt32(image.data(), 16, 0x100); // ENDMEM below the file length
    EXPECT_EQ(LoadError(image), ".ulx file header does not fit its memory size");
    std::vector<std::uint8_t> ramBeyond = MinimalImage();
    BigEndian::WriteInt32(ramBeyond.data(), 8, 0x2000); // RAMSTART beyond ENDMEM
    EXPECT_EQ(LoadError(ramBeyond), ".ulx file has an invalid RAMSTART");
}

// A header's claims are checked against the engine's bound before anything is allocated for them.
TEST(UlxImage, ClaimsAboveTheMemoryBoundAreRefusedUnallocated) {
    const auto claiming = [](std::uint32_t endMem, std::uint32_t stackSize) {
        StoryBuilder story;
        story.endMem = endMem;
        story.stackSize = stackSize;
        Begin(story);
        story.I(Op::return_, {C(0)});
        return story.Build();
    };
    const std::uint32_t bound = Engine::DEFAULT_MAX_MEMORY_SIZE;
    // 0xFFFFFF00 is the largest multiple of 256 in 32 bits. The bound itself is still allowed, for
    // memory and for the stack separately.
    EXPECT_EQ(LoadError(claiming(0xFFFFFF00u, 0x800)), ".ulx file asks for more memory than is available");
    EXPECT_EQ(LoadError(claiming(0x1000, 0xFFFFFF00u)),
              ".ulx file asks for a stack larger than is available");
    EXPECT_EQ(LoadError(claiming(bound, 0x800)), "");
    EXPECT_EQ(LoadError(claiming(0x1000, bound)), "");
}

TEST(UlxImage, MemoryBeyondTheFileIsZero) {
    StoryBuilder story;
    story.endMem = 0x4000;
    Begin(story).I(Op::return_, {C(0)});
    Harness run(story);
    EXPECT_EQ(run.engine->Image().EndMem(), 0x4000u);
    // The last word of memory, far behind the end of the file.
    EXPECT_EQ(run.engine->Image().ReadInt32(0x3FFC), 0u);
}

TEST(UlxImage, ChecksumIsRecomputedFromTheWords) {
    const std::vector<std::uint8_t> image = MinimalImage();
    UlxImage loaded(image);
    // Offset 32 holds the stored checksum. The sum has to leave that field out, or it could not
    // equal the value stored there.
    EXPECT_EQ(loaded.CalculateChecksum(), BigEndian::ReadInt32(image.data(), 32));
}

TEST(UlxImage, WritesBelowRamStartFail) {
    UlxImage image(MinimalImage());
    const std::uint32_t ram = image.RamStart();
    try {
        image.WriteByte(ram - 1, 1);
        FAIL() << "no fault";
    } catch (const VMException& e) {
        EXPECT_STREQ(e.what(), "Writing into ROM");
    }
    image.WriteInt32(ram, 0x01020304);
    EXPECT_EQ(image.ReadInt32(ram), 0x01020304u);
    // Accesses that only partly cross the end must fail too: this one has two bytes inside and two
    // outside, and the 16-bit write below has one of each.
    EXPECT_THROW(image.ReadInt32(image.EndMem() - 2), VMException);
    EXPECT_THROW(image.ReadByte(image.EndMem()), VMException);
    EXPECT_THROW(image.WriteInt16(image.EndMem() - 1, 0), VMException);
}

TEST(UlxImage, ResizingRoundsUpAndZeroesRegainedMemory) {
    UlxImage image(MinimalImage());
    const std::uint32_t ram = image.RamStart();
    ASSERT_TRUE(image.SetEndMem(0x1001));
    EXPECT_EQ(image.EndMem(), 0x1100u);
    // This address lies in the part that is dropped and regained below, so a stale value would
    // show.
    image.WriteInt32(0x10F0, 0xAABBCCDD);
    ASSERT_TRUE(image.SetEndMem(0x1000));
    ASSERT_TRUE(image.SetEndMem(0x1100));
    EXPECT_EQ(image.ReadInt32(0x10F0), 0u);
    // Rounding this up to a multiple of 256 would not fit in 32 bits. The refusal leaves the size
    // as it was.
    EXPECT_FALSE(image.SetEndMem(0xFFFFFFFF));
    EXPECT_EQ(image.EndMem(), 0x1100u);
    (void)ram;
}

TEST(UlxImage, OriginalRamAndRevertKeepTheFile) {
    UlxImage image(MinimalImage());
    const std::uint32_t ram = image.RamStart();
    const std::vector<std::uint8_t> before(image.GetMemory().begin() + ram, image.GetMemory().end());
    image.WriteInt32(ram + 8, 0x12345678);
    image.SetEndMem(0x3000);
    // Neither the changed word nor the added memory may show here: contents and length are those
    // from before.
    EXPECT_EQ(image.GetOriginalRAM(), before);
    EXPECT_EQ(image.GetOriginalIFHD().size(), 128u);
    image.Revert();
    EXPECT_EQ(image.EndMem(), 0x1000u);
    EXPECT_EQ(image.ReadInt32(ram + 8), 0u);
}

TEST(UlxImage, SetRamAndWriteRamGrowMemory) {
    UlxImage image(MinimalImage());
    const std::uint32_t ram = image.RamStart();
    // The first four bytes are the big-endian length 3, followed by the data. Memory then ends at
    // the first multiple of 256 that holds RAMSTART + 3.
    const std::vector<std::uint8_t> block{0, 0, 0, 3, 7, 8, 9};
    ASSERT_TRUE(image.SetRAM(block, true));
    EXPECT_EQ(image.EndMem(), (ram + 3 + 255) / 256 * 256);
    EXPECT_EQ(image.ReadByte(ram + 2), 9);
    const std::vector<std::uint8_t> more{1, 2};
    // The position counts from RAMSTART and the data has no length in front. The write lies past
    // the current end, so memory has to grow first.
    ASSERT_TRUE(image.WriteRAM(0x1000, more));
    EXPECT_EQ(image.ReadByte(ram + 0x1001), 2);
}

} // namespace
