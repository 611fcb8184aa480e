/*
 * Checks the Quetzal save container and its memory compression against byte sequences built by
 * hand. Word, Text and Join assemble files from their parts; the reading cases run them through
 * FromBytes and compare the refusal message, and the container tests compare ToBytes output or
 * look chunks up after reading. The memory tests treat CompressMemory and DecompressMemory as a
 * pair: deltas are checked against literal bytes or a simple byte-wise encoder, then decoded
 * against the same original.
 */
#include "Quetzal.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Morvanel::VM;
using Bytes = Quetzal::Bytes;

namespace {

// Big-endian, the byte order of the lengths and ids in the file: Word(24) gives 0, 0, 0, 24.
Bytes Word(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Catches std::invalid_argument alone, so an exception of another type reaches GoogleTest and
// fails the case. The "<accepted>" result lets readable files share the table with refused ones.
std::string RefusalOf(const Bytes& file) {
    try {
        Quetzal::FromBytes(file);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "<accepted>";
}

// The message is compared in full, so rewording one in the reader means changing its cases here
// too.
struct ReadCase {
    const char* name;
    Bytes file;
    std::string message;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class QuetzalRead : public testing::TestWithParam<ReadCase> {};

TEST_P(QuetzalRead, RefusesWithMessage) {
    EXPECT_EQ(RefusalOf(GetParam().file), GetParam().message);
}

// The lengths are chosen to fail at one particular check. In ChunkHeaderCut, 10 covers the
// sub-type, an id and two bytes, but a chunk header needs 8 bytes and has 6. In ChunkDataPastBody,
// 14 leaves two data bytes for a chunk that claims three. In CatIsRead a byte follows the declared
// body and is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuetzalRead,
    testing::Values(
        ReadCase{"Empty", {}, "Invalid IFF type"},
        ReadCase{"WrongType", Join({Text("FORX"), Word(4), Text("IFZS")}), "Invalid IFF type"},
        ReadCase{"NoLength", Text("FORM"), "Quetzal file is too short"},
        ReadCase{"BodyCutShort", Join({Text("FORM"), Word(12), Text("IFZS")}), "Quetzal file is too short"},
        ReadCase{"LengthAboveLimit", Join({Text("FORM"), Word(0x80000000), Text("IFZS")}),
                 "Quetzal file is too short"},
        ReadCase{"WrongSubType", Join({Text("FORM"), Word(4), Text("IFZX")}),
                 "Wrong IFF sub-type: not a Quetzal file"},
        ReadCase{"BodyWithoutSubType", Join({Text("FORM"), Word(2), Text("IF")}),
                 "Wrong IFF sub-type: not a Quetzal file"},
        ReadCase{"ChunkHeaderCut", Join({Text("FORM"), Word(10), Text("IFZS"), Text("Stks"), Bytes{0, 0}}),
                 "Chunk extends past end of file"},
        ReadCase{"ChunkDataPastBody",
                 Join({Text("FORM"), Word(14), Text("IFZS"), Text("Stks"), Word(3), Bytes{1, 2}}),
                 "Chunk extends past end of file"},
        ReadCase{"ChunkLengthAboveLimit",
                 Join({Text("FORM"), Word(12), Text("IFZS"), Text("Stks"), Word(0xFFFFFFFF)}),
                 "Chunk extends past end of file"},
        ReadCase{"ListAndCatAreRead", Join({Text("LIST"), Word(4), Text("IFZS")}), "<accepted>"},
        ReadCase{"CatIsRead", Join({Text("CAT "), Word(4), Text("IFZS"), Bytes{0x55}}), "<accepted>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Replacing a chunk keeps its place: "IFhd" is still written before "CMem" although it was set
// last.
TEST(Quetzal, RoundTripKeepsOrderAndPadsForm) {
    Quetzal container;
    container.Set("IFhd", Bytes{1, 2, 3});
    container.Set("CMem", Bytes{4});
    container.Set("IFhd", Bytes{9, 9, 9}); // replaced in place
    const Bytes file = container.ToBytes();
    // FORM length 4 + (8 + 3) + (8 + 1) = 24: even, so no pad byte; the odd chunk is not padded.
    EXPECT_EQ(file, Join({Text("FORM"), Word(24), Text("IFZS"), Text("IFhd"), Word(3), Bytes{9, 9, 9},
                          Text("CMem"), Word(1), Bytes{4}}));
    const Quetzal back = Quetzal::FromBytes(file);
    // Find gives a null pointer for an absent id, so the test has to stop here before the result
    // is dereferenced.
    ASSERT_TRUE(back.Contains("IFhd"));
    EXPECT_EQ(*back.Find("IFhd"), (Bytes{9, 9, 9}));
    EXPECT_EQ(*back.Find("CMem"), (Bytes{4}));
    EXPECT_FALSE(back.Contains("Stks"));
}

// The length is 4 + 8 + 1 = 13. The zero byte that makes the file even comes after the form and
// isn't counted in that length.
TEST(Quetzal, OddFormIsPaddedAndPadIgnored) {
    Quetzal container;
    container.Set("Stks", Bytes{7});
    const Bytes file = container.ToBytes();
    EXPECT_EQ(file, Join({Text("FORM"), Word(13), Text("IFZS"), Text("Stks"), Word(1), Bytes{7}, Bytes{0}}));
    EXPECT_EQ(*Quetzal::FromBytes(file).Find("Stks"), (Bytes{7}));
}

TEST(Quetzal, LaterChunkReplacesEarlierAndUnknownKept) {
    // The sum is the sub-type, two chunks of 9 bytes and one of 10. The odd chunks follow each
    // other without padding, so a reader that skipped a pad byte would lose its place at the
    // second "Stks".
    const Bytes file = Join({Text("FORM"), Word(4 + 9 + 9 + 10), Text("IFZS"), Text("Stks"), Word(1),
                             Bytes{1}, Text("Stks"), Word(1), Bytes{2}, Text("Xtra"), Word(2), Bytes{5, 6}});
    const Quetzal back = Quetzal::FromBytes(file);
    EXPECT_EQ(*back.Find("Stks"), (Bytes{2}));
    EXPECT_EQ(*back.Find("Xtra"), (Bytes{5, 6}));
}

// A container of many chunks is read in one pass (400,000 empty chunks once took most of a minute); a
// repeated id still replaces the earlier chunk in its place.
TEST(Quetzal, ManyChunksAreReadAndTheLastOfAnIdKept) {
    constexpr std::uint32_t Count = 400000;
    // The length covers the sub-type, Count empty chunks, one more header for the repeated id and
    // its single data byte.
    Bytes file = Join({Text("FORM"), Word(4 + 8 * (Count + 1) + 1), Text("IFZS")});
    file.reserve(file.size() + 8 * (Count + 1) + 1);
    for (std::uint32_t i = 0; i < Count; ++i) {
        // Count is below 2^24, so the index never reaches the top byte and the ids stay distinct.
        const Bytes id = Word(0x41000000u | i);
        file.insert(file.end(), id.begin(), id.end());
        // Four zero bytes: the length field of an empty chunk.
        file.insert(file.end(), 4, 0);
    }
    const Bytes last = Join({Word(0x41000000u | 7), Word(1), Bytes{0x5A}});
    file.insert(file.end(), last.begin(), last.end());
    const Quetzal container = Quetzal::FromBytes(file);
    ASSERT_NE(container.Find(0x41000000u | (Count - 1)), nullptr);
    EXPECT_TRUE(container.Find(0x41000000u | 3)->empty());
    EXPECT_EQ(*container.Find(0x41000000u | 7), Bytes{0x5A});
    // The indexes stop at Count - 1, so this id was never in the file.
    EXPECT_EQ(container.Find(0x41000000u | Count), nullptr);
    const Bytes written = container.ToBytes();
    EXPECT_EQ(written.size(), file.size() - 8 + 1); // one chunk header fewer, the odd FORM padded
}

// The first character goes into the highest byte: "F" is 0x46. The id for CAT ends in 0x20, as ids
// are four characters long and the short name is filled with a space.
TEST(Quetzal, StrToIdIsBigEndian) {
    EXPECT_EQ(Quetzal::StrToID("FORM"), 0x464F524Du);
    EXPECT_EQ(Quetzal::CAT_, 0x43415420u);
}

// 600 = 256 + 256 + 88, and a run is stored as its length less one: 255, 255 and 87.
TEST(QuetzalMemory, UnchangedRamIsRunsOf256) {
    const Bytes ram(600, 0xAB);
    const Bytes delta = Quetzal::CompressMemory(ram, 0, 600, ram, 0, 600);
    EXPECT_EQ(delta, Join({Word(600), Bytes{0, 255, 0, 255, 0, 87}}));
}

// One unchanged byte gives 0, 0 and the change gives 2 ^ 7 = 5. The next run is four long, 3, 4
// and two grown zeros that match the assumed zeros past the original, hence 0, 3. The final 9 is 9
// ^ 0.
TEST(QuetzalMemory, ChangesAreXorAndGrowthComparesWithZero) {
    const Bytes before{1, 2, 3, 4};
    const Bytes after{1, 7, 3, 4, 0, 0, 9};
    const Bytes delta = Quetzal::CompressMemory(before, 0, 4, after, 0, 7);
    EXPECT_EQ(delta, Join({Word(7), Bytes{0, 0, 2 ^ 7, 0, 3, 9}}));
    EXPECT_EQ(Quetzal::DecompressMemory(before, delta), after);
}

// The arguments after each array are a start and a length. The two ranges start at different
// offsets, so bytes are paired by position within the range: 5 with 5, then 6 with 8. The 0xEE
// bytes lie outside and must not show up.
TEST(QuetzalMemory, RangesInsideLargerArrays) {
    const Bytes before{0xEE, 5, 6};
    const Bytes after{0xEE, 0xEE, 5, 8};
    EXPECT_EQ(Quetzal::CompressMemory(before, 1, 2, after, 2, 2), Join({Word(2), Bytes{0, 0, 6 ^ 8}}));
}

// The format byte by byte: a changed byte as its XOR with the original (zeros past its end), a run of
// up to 256 unchanged bytes as 0 and the run's length less one.
Bytes ReferenceDelta(const Bytes& before, const Bytes& after) {
    Bytes out = Word(static_cast<std::uint32_t>(after.size()));
    const auto original = [&](std::size_t i) { return i < before.size() ? before[i] : std::uint8_t{0}; };
    for (std::size_t i = 0; i < after.size();) {
        std::size_t run = 0;
        while (run < 256 && i + run < after.size() && after[i + run] == original(i + run))
            ++run;
        // A changed byte differs from its original, so its XOR is never 0. That keeps 0 free to
        // mark a run.
        if (run == 0) {
            out.push_back(static_cast<std::uint8_t>(after[i] ^ original(i)));
            ++i;
        } else {
            // The limit of 256 in the scan is what makes the length less one fit in a byte.
            out.insert(out.end(), {0, static_cast<std::uint8_t>(run - 1)});
            i += run;
        }
    }
    return out;
}

// Runs that start and end at every offset of the word-wise scan, at the original's end, across it into
// grown memory, and at the 256-byte limit.
TEST(QuetzalMemory, DeltasAreTheByteWiseFormatWhereverRunsStartAndEnd) {
    // The fixed seed makes the generator produce the same sequence each time, so a failure can be
    // repeated.
    std::mt19937 random(7);
    struct Case {
        std::size_t originalSize, grownSize;
        int changes;
    };
    // The sizes cover an empty original, arrays of a few bytes, unchanged memory longer than two
    // full runs, and growth of more than one run.
    const Case cases[] = {{0, 40, 3},    {7, 7, 0},        {9, 9, 1},         {600, 600, 0},
                          {600, 600, 5}, {1000, 1301, 40}, {4096, 4096, 300}, {513, 1029, 2}};
    for (const auto& [originalSize, grownSize, changes] : cases) {
        Bytes before(originalSize);
        for (auto& b : before)
            b = random() % 4 == 0 ? 0 : static_cast<std::uint8_t>(random());
        Bytes after = before;
        after.resize(grownSize, 0);
        // The XOR value lies between 1 and 255, so a single hit always alters the byte. The same
        // position can be drawn twice, which makes the number of changes an upper limit.
        for (int k = 0; k < changes; ++k)
            after[random() % after.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        const Bytes delta = Quetzal::CompressMemory(before, 0, static_cast<std::uint32_t>(before.size()),
                                                    after, 0, static_cast<std::uint32_t>(after.size()));
        EXPECT_EQ(delta, ReferenceDelta(before, after)) << originalSize << " -> " << grownSize;
        EXPECT_EQ(Quetzal::DecompressMemory(before, delta), after);
    }
}

TEST(QuetzalMemory, CompressRefusals) {
    const Bytes four(4), two(2);
    // The first two calls go past an array's end: 1 + 4 and 2 + 4 are both more than 4. The third
    // has valid ranges but would shrink the block from 4 bytes to 2.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { Quetzal::CompressMemory(four, 1, 4, four, 0, 4); }, "Original array is too small"},
        {[&] { Quetzal::CompressMemory(four, 0, 4, four, 2, 4); }, "Changed array is too small"},
        {[&] { Quetzal::CompressMemory(four, 0, 4, two, 0, 2); },
         "New block must be no smaller than old block"},
    };
    for (const auto& [call, message] : cases) {
        try {
            call();
            ADD_FAILURE() << "accepted: " << message;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

// The byte 1 ^ 9 applied to the original 1 gives 9. In the second pair, 0, 3 covers four bytes and
// 0, 5 covers all six, with the same result.
TEST(QuetzalMemory, ShortDeltaLeavesRestAsOriginal) {
    const Bytes original{1, 2, 3, 4};
    // Only the first byte changed; the delta stops there and the rest comes from the original, zero beyond
    // it.
    EXPECT_EQ(Quetzal::DecompressMemory(original, Join({Word(6), Bytes{1 ^ 9}})), (Bytes{9, 2, 3, 4, 0, 0}));
    // A delta covering only the original's length decodes like one that covers the rest with zeros.
    EXPECT_EQ(Quetzal::DecompressMemory(original, Join({Word(6), Bytes{0, 3}})),
              Quetzal::DecompressMemory(original, Join({Word(6), Bytes{0, 5}})));
}

TEST(QuetzalMemory, DecompressRefusals) {
    const Bytes original{1, 2, 3, 4};
    // The run cases differ by where they overshoot: 0, 4 asks for five bytes where four fit, while
    // 0, 3 fills all four and leaves the extra 1 no room. In the block 5, 0 the run marker has no
    // length after it.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {Bytes{0, 0}, "Compressed block is too short"},
        {Join({Word(3)}), "Compressed block's length tag must be no less than original block's size"},
        {Join({Word(4), Bytes{0, 4}}), "Compressed block runs past its length tag"},
        {Join({Word(4), Bytes{0, 3, 1}}), "Compressed block runs past its length tag"},
        {Join({Word(4), Bytes{5, 0}}), "Compressed block ends inside a run"},
        {Join({Word(100)}), "Compressed block's length tag is too large"},
    };
    for (const auto& [block, message] : cases) {
        try {
            // The limit of 50 is there for the block tagged 100; the other blocks have tags far
            // below it and fail for their own reasons.
            Quetzal::DecompressMemory(original, block, 50);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

} // namespace
