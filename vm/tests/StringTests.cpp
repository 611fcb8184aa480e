/*
 * Checks what the engine prints, and how it fails, by assembling a tiny story for a case, running
 * it and comparing the text, the fault message and the words the story left in RAM. Routines,
 * strings and decoding tables are given their addresses before the instructions that name them are
 * written. Output settings and handlers are set before Fault() is called, and text and RAM are
 * read after it. Characters reach a test by two paths: through the output channels, or through a
 * story routine that records them in RAM.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

using namespace Morvanel::VM;
using namespace VmTest;

namespace {

constexpr std::uint32_t FilterCount = 0x3FC; // RAM offsets of the filter routine's record
constexpr std::uint32_t FilterBuffer = 0x400;

// A filter routine that appends each character it gets (as a byte) to a buffer in RAM.
std::uint32_t RecordingFilter(StoryBuilder& story) {
    // The count doubles as the index of the next free byte. It is pushed, then popped as the index
    // operand of astoreb, so the store has to come before the add: the first character goes to
    // FilterBuffer + 0 and only then does the count become 1. A story using this routine must keep
    // its other RAM data clear of the record.
    const std::uint32_t f = story.Locals(1);
    story.I(Op::copy, {Ram(FilterCount), Sp()});
    story.I(Op::astoreb, {C4(story.ramStart + FilterBuffer), Sp(), Local(0)});
    story.I(Op::add, {Ram(FilterCount), C(1), Ram(FilterCount)});
    story.I(Op::return_, {C(0)});
    return f;
}

// Meaningful only once the story has run. After "-5!" the count is 3 and the characters are read
// from offsets 0x400, 0x401 and 0x402.
std::string Recorded(const Harness& run) {
    std::string text;
    const std::uint32_t count = run.Ram(FilterCount);
    for (std::uint32_t i = 0; i < count; ++i)
        text += static_cast<char>(run.RamByte(FilterBuffer + i));
    return text;
}

TEST(Strings, OutputSystemsAreSelectedAndReported) {
    StoryBuilder story;
    Begin(story);
    story.I(Op::getiosys, {Ram(0), Ram(4)});
    // System 20 does not keep the value passed with it, so the 5 reads back as 0, while system 1
    // keeps its 0x77. Nothing is printed while system 1 is selected, so 0x77 is never called as a
    // routine.
    story.I(Op::setiosys, {C(20), C(5)});
    story.I(Op::getiosys, {Ram(8), Ram(12)});
    story.I(Op::setiosys, {C(1), C(0x77)});
    story.I(Op::getiosys, {Ram(16), Ram(20)});
    story.I(Op::setiosys, {C(0), C(0)});
    story.I(Op::streamstr, {C(0x40)}); // not a string: under Null it is never looked at
    story.I(Op::setiosys, {C(2), C(0)});
    // The fault ends the story at the last setiosys, which is why no return follows it. The words
    // stored before the fault can still be read.
    Harness run(story);
    EXPECT_EQ(run.Fault(), "Unrecognized output system 2");
    const std::uint32_t expected[] = {0, 0, 20, 0, 1, 0x77};
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(run.Ram(4 * i), expected[i]) << i;
}

TEST(Strings, CharactersAndNumbersUnderChannels) {
    StoryBuilder story;
    Begin(story);
    UseChannels(story);
    story.I(Op::streamnum, {C(static_cast<std::uint32_t>(-5))});
    story.I(Op::streamchar, {C4(0x141)}); // low 8 bits: 'A'
    story.I(Op::streamnum, {C(0)});
    story.I(Op::streamunichar, {C('B')});
    // The edge case of signed printing: the positive counterpart of this number does not fit in a
    // signed 32-bit integer, so the digits cannot be had by plain negation.
    story.I(Op::streamnum, {C4(0x80000000)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    // With the output filter on, the text would arrive wrapped in paragraph tags and the
    // comparison below would fail.
    run.engine->SetOutputFilterEnabled(false);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.text, "-5A0B-2147483648");
}

// Characters above U+FFFF arrive whole, as surrogate pairs, from every way of printing one; numbers
// that name no character arrive as U+FFFD.
TEST(Strings, CharactersOfEveryPlaneArriveWhole) {
    StoryBuilder story;
    // Cut to 16 bits, U+1000A would become a newline and U+1F600 would become U+F600, so a lost
    // upper half shows in the text. Whole, U+1F600 arrives as the pair D83D DE00.
    const std::uint32_t u = story.UniString(U"\U0001F600\U0001000A");
    Begin(story);
    UseChannels(story);
    story.I(Op::streamunichar, {C4(0x1F600)});
    story.I(Op::streamunichar, {C4(0x1000A)});
    story.I(Op::streamstr, {C4(u)});
    // A lone surrogate and a number past U+10FFFF are each replaced. U+FFFF is a noncharacter but
    // still a valid code point, so it passes unchanged.
    story.I(Op::streamunichar, {C4(0xD800)});
    story.I(Op::streamunichar, {C4(0x110000)});
    story.I(Op::streamunichar, {C4(0xFFFF)});
    story.I(Op::return_, {C(0)});
    for (const bool filter : {false, true}) {
        Harness run(story.Build());
        std::u16string main;
        // This handler keeps the UTF-16 units as they come, so that surrogate pairs can be
        // compared exactly. It appends, so text split over several packages is still joined in
        // order.
        run.engine->OutputReady = [&](Engine&, const OutputReadyEventArgs& e) {
            main += e.Package.at(OutputChannel::Main);
        };
        run.engine->SetOutputFilterEnabled(filter);
        ASSERT_EQ(run.Fault(), "");
        const std::u16string text = u"\U0001F600\U0001000A\U0001F600\U0001000A\uFFFD\uFFFD\uFFFF";
        EXPECT_EQ(main, filter ? u"<Paragraph>" + text + u"</Paragraph>" : text) << filter;
    }
}

TEST(Strings, FilterGetsEveryCharacterAndCodeGoesOn) {
    StoryBuilder story;
    const std::uint32_t filter = RecordingFilter(story);
    const std::uint32_t c = story.CString("cs");
    const std::uint32_t u = story.UniString(U"us");
    Begin(story);
    story.I(Op::setiosys, {C(1), C4(filter)});
    story.I(Op::streamnum, {C(static_cast<std::uint32_t>(-5))});
    story.I(Op::streamchar, {C('!')});
    story.I(Op::streamstr, {C4(c)});
    story.I(Op::streamstr, {C4(u)});
    story.I(Op::streamunichar, {C('?')});
    // Reached only if the engine finds its way back to the code after the last filter call. The
    // prints before it cover a number, single characters and both kinds of string, each of which
    // has to resume after a call in its middle.
    story.I(Op::copy, {C(1), Ram(0)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(Recorded(run), "-5!csus?");
    EXPECT_EQ(run.Ram(0), 1u);
}

// The filter routine is answered natively (a registered veneer routine): printing goes on piece by piece
// as if the story function had returned, and leaves nothing on the stack.
TEST(Strings, AFilterThatIsAVeneerRoutineLeavesTheStackBalanced) {
    StoryBuilder story;
    // The body only has to be a valid function. Once the lumocall below has registered its
    // address, the engine answers calls to it without running these instructions.
    const std::uint32_t routine = story.Locals(1);
    story.I(Op::return_, {C(0)});
    const std::uint32_t c = story.CString("cs");
    const std::uint32_t u = story.UniString(U"us");
    Begin(story);
    story.I(Op::lumocall, {C(8), C(1), C4(routine), Ram(0)}); // Z__Region
    story.I(Op::setiosys, {C(1), C4(routine)});
    story.I(Op::streamnum, {C(12345)});
    story.I(Op::streamstr, {C4(c)});
    story.I(Op::streamstr, {C4(u)});
    story.I(Op::streamchar, {C('!')});
    // Ten characters have gone through the routine by now (12345, cs, us and !). One result left
    // behind per call would make this count 10 instead of 0.
    story.I(Op::stkcount, {Ram(4)});
    story.I(Op::copy, {C(1), Ram(8)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 1u);
    EXPECT_EQ(run.Ram(4), 0u);
    EXPECT_EQ(run.Ram(8), 1u);
}

TEST(Strings, StringFaults) {
    struct Case {
        const char* name;
        std::uint8_t typeByte;
        bool clearTable;
        const char* message;
    } cases[] = {
        {"invalid type", 0x5A, false, "Invalid string type 5Ah"},
        {"compressed without table", 0xE1, true, "No string decoding table is set"},
    };
    for (const Case& c : cases) {
        StoryBuilder story;
        const std::uint32_t s = story.Here();
        story.Bytes({c.typeByte, 0, 0, 0});
        Begin(story);
        UseChannels(story);
        // Setting the table address to 0 leaves no table selected, whatever the story header
        // named. The 0xE1 string then fails before a single bit of it is decoded.
        if (c.clearTable) story.I(Op::setstringtbl, {C(0)});
        story.I(Op::streamstr, {C4(s)});
        story.I(Op::return_, {C(0)});
        Harness run(story);
        EXPECT_EQ(run.Fault(), c.message) << c.name;
    }
}

// ---- compressed strings ----

// A decoding table with 16 leaves in a balanced tree: a leaf's code is its index in 4 bits, the first
// bit read choosing at the root.
struct Table {
    std::uint32_t address = 0;
    // Address of each leaf's type byte, in the order of the leaves given. The data of a leaf
    // starts one byte later, which lets a story patch a character in place.
    std::vector<std::uint32_t> leafAddresses;
};

// The type decides which fields count: 1 ends the string and uses none, 2 and 4 take a character
// from value, 3 and 5 take text, 8 and 9 take a reference, and 10 and 11 take a reference with
// args. In 9 and 11 the reference is the address of a word that holds the real address.
struct Leaf {
    std::uint8_t type;
    std::uint32_t value = 0; // character or reference
    std::string text = {};   // embedded string
    std::vector<std::uint32_t> args = {};
};

// Leaves are written first because a branch must hold the addresses of its children. The first 12
// bytes are skipped and filled in last, when the length and the root are known. The number of
// leaves must be a power of two, or the pairing of nodes would read past the end of a level.
Table WriteTable(StoryBuilder& story, std::uint32_t at, const std::vector<Leaf>& leaves) {
    Table table;
    table.address = at;
    story.Org(at + 12);
    for (const Leaf& leaf : leaves) {
        table.leafAddresses.push_back(story.Here());
        story.Byte(leaf.type);
        switch (leaf.type) {
        case 2:
            story.Byte(leaf.value);
            break;
        case 3:
            for (const char ch : leaf.text)
                story.Byte(static_cast<std::uint8_t>(ch));
            story.Byte(0);
            break;
        case 4:
            story.Word(leaf.value);
            break;
        case 5:
            for (const char ch : leaf.text)
                story.Word(static_cast<std::uint8_t>(ch));
            story.Word(0);
            break;
        case 8:
        case 9:
            story.Word(leaf.value);
            break;
        case 10:
        case 11:
            story.Word(leaf.value);
            story.Word(static_cast<std::uint32_t>(leaf.args.size()));
            for (const std::uint32_t a : leaf.args)
                story.Word(a);
            break;
        // An end leaf is its type byte alone.
        default:
            break;
        }
    }
    // Branches bottom-up: level by level, pairing the nodes below.
    std::vector<std::uint32_t> level = table.leafAddresses;
    // Joining neighbours first makes the lowest bit of an index the last one read. With sixteen
    // leaves, number 5 (0101) is reached by going left, right, left, right from the root.
    while (level.size() > 1) {
        std::vector<std::uint32_t> up;
        for (std::size_t i = 0; i < level.size(); i += 2) {
            up.push_back(story.Here());
            story.Byte(0);
            story.Word(level[i]);
            story.Word(level[i + 1]);
        }
        level = up;
    }
    const std::uint32_t end = story.Here();
    story.PutWord(at, end - at);
    // Sixteen leaves need 8 + 4 + 2 + 1 = 15 branches, which makes 31 nodes.
    story.PutWord(at + 4, 31);
    story.PutWord(at + 8, level[0]);
    return table;
}

// The bit stream of a compressed string made of leaf indices (4 bits each).
std::uint32_t WriteCompressed(StoryBuilder& story, const std::vector<int>& leaves) {
    // Each index is written highest bit first, but bytes fill from their lowest bit, as the
    // decoder reads them. Leaves 1, 11, 0 give the bits 0001 1011 0000 and so the bytes E1 D8 00,
    // with zeros padding the last byte. The list must bring its own end leaf, since none is added
    // here.
    const std::uint32_t address = story.Here();
    story.Byte(0xE1);
    std::vector<int> bits;
    for (const int leaf : leaves)
        for (int b = 3; b >= 0; --b)
            bits.push_back((leaf >> b) & 1);
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        std::uint32_t byte = 0;
        for (std::size_t j = 0; j < 8 && i + j < bits.size(); ++j)
            byte |= static_cast<std::uint32_t>(bits[i + j]) << j;
        story.Byte(byte);
    }
    return address;
}

struct CompressedStory {
    std::vector<std::uint8_t> image;
    std::uint32_t tableAddress;
    std::uint32_t charLeaf; // address of the 'a' leaf
};

// Every node type once; the main string prints "axyQuvID427abFWb".
CompressedStory MakeCompressedStory(bool tableInRam, bool throughFilter,
                                    bool changeTableBetweenPrints = false) {
    // The pieces must not overlap. The table takes 235 bytes (12 of header, 88 of leaves, 135 of
    // branches), so in ROM it ends before the strings at 0x600, and in RAM it ends before the
    // pointers at 0x300 and the filter's record at 0x3FC.
    StoryBuilder story;
    story.endMem = 0x2000;
    const std::uint32_t filter = RecordingFilter(story);
    const std::uint32_t i = story.CString("I");
    const std::uint32_t d = story.CString("D");
    const std::uint32_t w = story.UniString(U"W");
    const std::uint32_t f = story.Locals(2);
    story.I(Op::streamnum, {Local(0)});
    story.I(Op::streamnum, {Local(4)});
    // The 99 must not show up in the text: the result of a function called from a string is
    // dropped.
    story.I(Op::return_, {C(99)});
    const std::uint32_t g = story.Locals(1);
    story.I(Op::streamnum, {Local(0)});
    story.I(Op::return_, {C(0)});
    const std::uint32_t h = story.Locals(0);
    story.I(Op::streamchar, {C('F')});
    story.I(Op::return_, {C(0)});
    // Two words in RAM, the first holding the address of the string "D" and the second that of the
    // routine g, for the double references of leaves 6 and 8.
    const std::uint32_t pointers = story.ramStart + 0x300;
    // Remembered because the table, the strings and the pointers are placed elsewhere before the
    // code is written here.
    const std::uint32_t code = story.Here();

    const std::uint32_t tableAt = tableInRam ? story.ramStart + 0x100 : 0x400;
    const std::uint32_t sub = 0x600; // a compressed string printed through a reference
    const std::vector<Leaf> leaves = {
        {1},
        {2, 'a'},
        {3, 0, "xy"},
        {4, 'Q'},
        {5, 0, "uv"},
        {8, i},
        {9, pointers},
        {10, f, "", {4, 2}},
        {11, pointers + 4, "", {7}},
        {8, sub},
        {8, h},
        {2, 'b'},
        {8, w},
        {2, 'z'},
        {2, 'z'},
        {2, 'z'},
    };
    const Table table = WriteTable(story, tableAt, leaves);
    story.Org(sub);
    // This nested string prints "ab". Its end leaf ends only itself, and the main string goes on
    // with the "F" after it.
    WriteCompressed(story, {1, 11, 0});
    const std::uint32_t main = WriteCompressed(story, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 0});
    story.Org(pointers).Word(d);
    story.Word(g);
    story.decodingTable = table.address;

    story.Org(code);
    Begin(story);
    if (throughFilter)
        story.I(Op::setiosys, {C(1), C4(filter)});
    else
        UseChannels(story);
    story.I(Op::streamstr, {C4(main)});
    if (changeTableBetweenPrints) {
        // The + 1 skips the type byte and changes the character 'a' to 'e'. This needs the table
        // in RAM, as a write into ROM is a fault.
        story.I(Op::astoreb, {C4(table.leafAddresses[1] + 1), C(0), C('e')});
        story.I(Op::streamstr, {C4(main)});
    }
    story.I(Op::return_, {C(0)});
    return {story.Build(), table.address, table.leafAddresses[1]};
}

TEST(CompressedStrings, EveryNodeTypeThroughChannelsAndFilter) {
    for (const bool inRam : {false, true}) {
        for (const bool filter : {false, true}) {
            Harness run(MakeCompressedStory(inRam, filter).image);
            run.engine->SetOutputFilterEnabled(false);
            ASSERT_EQ(run.Fault(), "") << inRam << filter;
            // Under the filter nothing goes to the channels directly, so the text is taken from
            // the record in RAM. The digits and the "F" printed by the called functions must land
            // there too, in their place between the string's own characters.
            EXPECT_EQ(filter ? Recorded(run) : run.text, "axyQuvID427abFWb")
                << "RAM " << inRam << " filter " << filter;
        }
    }
}

TEST(CompressedStrings, FunctionsReferencedFromStringsRunUnderNull) {
    // Printed with output system Null: nothing reaches the channels, but the functions the string
    // refers to run (each records its arguments in RAM), and the string's characters go nowhere.
    for (const bool inRam : {false, true}) {
        StoryBuilder story;
        story.endMem = 0x2000;
        const std::uint32_t f = story.Locals(2);
        story.I(Op::add, {Local(0), Local(4), Ram(0x10)});
        story.I(Op::return_, {C(0)});
        const std::uint32_t g = story.Locals(0);
        story.I(Op::add, {Ram(0x14), C(1), Ram(0x14)});
        story.I(Op::return_, {C(0)});
        const std::uint32_t code = story.Here();
        // The string below uses leaves 1, 2, 3, 1, 3, 0. The routine f is called once and stores 4
        // + 2 = 6, while g is called twice and counts to 2.
        std::vector<Leaf> leaves = {{1}, {2, 'a'}, {10, f, "", {4, 2}}, {8, g}};
        // Codes are four bits long, so the table is filled up to sixteen leaves even though four
        // are used.
        leaves.resize(16, Leaf{2, 'z'});
        const Table table = WriteTable(story, inRam ? story.ramStart + 0x100 : 0x400, leaves);
        story.Org(0x600);
        const std::uint32_t s = WriteCompressed(story, {1, 2, 3, 1, 3, 0});
        story.decodingTable = table.address;
        story.Org(code);
        // No output system is selected after this, because a story starts under Null.
        Begin(story);
        story.I(Op::streamstr, {C4(s)});
        story.I(Op::copy, {C(1), Ram(0x18)});
        story.I(Op::return_, {C(0)});
        Harness run(story);
        ASSERT_EQ(run.Fault(), "") << inRam;
        EXPECT_EQ(run.Ram(0x10), 6u) << inRam;
        EXPECT_EQ(run.Ram(0x14), 2u) << inRam;
        EXPECT_EQ(run.Ram(0x18), 1u) << inRam;
        EXPECT_EQ(run.text, "") << inRam;
    }
}

TEST(CompressedStrings, ChangingATableInRamShowsAtTheNextPrint) {
    Harness run(MakeCompressedStory(true, false, true).image);
    run.engine->SetOutputFilterEnabled(false);
    ASSERT_EQ(run.Fault(), "");
    // Both strings that use the changed leaf follow it: the second print starts with "e" and its
    // nested string gives "eb". A decoded copy of the table kept from the first print would still
    // show "a".
    EXPECT_EQ(run.text, "axyQuvID427abFWbexyQuvID427ebFWb");
}

// A table that cannot be used is refused at the first compressed string: a story that prints none runs.
TEST(CompressedStrings, BadTablesAreRefusedAtTheFirstCompressedString) {
    struct Case {
        const char* name;
        bool inRam;
        std::vector<std::uint8_t> nodes; // from the table's offset 12; the root is the first node
        const char* message;
    } cases[] = {
        {"unknown node type", true, {7}, "Unrecognized compressed string node type 7"},
        {"unknown node type in ROM", false, {12}, "Unrecognized compressed string node type 12"},
        {"no branches", true, {1}, "String decoding table contains no branches"},
        {"leaf root in ROM", false, {2, 'a'}, "String decoding table contains no branches"},
        {"end leaf root in ROM", false, {1}, "String decoding table contains no branches"},
        {"no end markers",
         true,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'a'},
         "String decoding table contains no end markers"},
        {"no end markers in ROM",
         false,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'a'},
         "String decoding table contains no end markers"},
        {"cycle in ROM", false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "String decoding table contains a cycle"},
        {"cycle in RAM", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "String decoding table contains a cycle"},
    };
    for (const Case& c : cases) {
        StoryBuilder story;
        const std::uint32_t at = c.inRam ? story.ramStart + 0x40 : 0x300;
        story.Org(at + 12);
        for (const std::uint8_t b : c.nodes)
            story.Byte(b);
        const std::uint32_t root = at + 12;
        // A branch takes 9 bytes, one for the type and two words for the children, so the node
        // after the root is at root + 9. The zeros in the case data only reserve that space.
        if (c.nodes.size() > 1 && c.nodes[0] == 0) {
            // Branch children: left -> the root itself (a cycle) or to the node after it; right -> after it.
            const bool cycle = std::string(c.name).find("cycle") != std::string::npos;
            story.PutWord(root + 1, cycle ? root : root + 9);
            story.PutWord(root + 5, root + 9);
        }
        story.PutWord(at, static_cast<std::uint32_t>(12 + c.nodes.size()));
        story.PutWord(at + 8, root);
        story.decodingTable = at;
        story.Org(0x100);
        const std::uint32_t compressed = story.Here();
        story.Bytes({0xE1, 0});
        for (const bool print : {false, true}) {
            // Both passes write their code at the same place, the second over the first. The table
            // and the string stay as they are.
            story.Org(0x110);
            Begin(story);
            UseChannels(story);
            story.I(Op::streamchar, {C('k')});
            if (print) story.I(Op::streamstr, {C4(compressed)});
            story.I(Op::return_, {C(0)});
            Harness run(story);
            run.engine->SetOutputFilterEnabled(false);
            EXPECT_EQ(run.Fault(), print ? c.message : "") << c.name;
            // The "k" is printed before the compressed string, so it must arrive even when the
            // story then fails. It also shows that a bad table named in the header does not stop
            // the story from starting.
            EXPECT_EQ(run.text, "k") << c.name;
        }
    }
}

TEST(CompressedStrings, IndirectReferenceToANonStringFails) {
    StoryBuilder story;
    const std::uint32_t bogus = story.Here();
    story.Bytes({0x5A, 0});
    const std::uint32_t code = story.Here();
    // With two leaves the tree is one branch and a code is one bit. The first 0 bit picks the
    // reference, and the end leaf is there because a table without one is refused earlier with
    // another message.
    const Table table = WriteTable(story, 0x300, {{8, bogus}, {1}});
    story.decodingTable = table.address;
    story.Org(0x500);
    const std::uint32_t s = WriteCompressed(story, {0});
    story.Org(code);
    Begin(story);
    UseChannels(story);
    story.I(Op::streamstr, {C4(s)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    EXPECT_EQ(run.Fault(), "Invalid type for indirect printing: 5Ah");
}

// A table may have at most MAX_DECODING_NODES nodes, in ROM or in RAM: one of a chain of branches (each
// 0 going on, each 1 ending the string) one node longer is refused, and that of the bound prints.
TEST(CompressedStrings, ATableOfTooManyNodesIsRefused) {
    constexpr auto MaxNodes = static_cast<std::uint32_t>(Engine::MAX_DECODING_NODES);
    for (const bool inRam : {false, true}) {
        for (const std::uint32_t nodes : {MaxNodes, MaxNodes + 1}) {
            StoryBuilder story;
            const std::uint32_t branches = nodes - 1;
            const std::uint32_t table = 0x100;
            const std::uint32_t end = table + 12 + 9 * branches;
            // The whole table counts as RAM when RAMSTART is set to its first byte.
            if (inRam) story.ramStart = table;
            story.Org(table);
            story.Word(end + 1 - table);
            story.Word(nodes);
            story.Word(table + 12);
            for (std::uint32_t i = 0; i < branches; ++i) {
                story.Byte(0);
                // Here() is already past the type byte, so adding 8 skips the two words to the
                // next branch. The first branch is at 0x10C, Here() gives 0x10D and the next
                // branch is at 0x115. The last branch has no successor and goes to the end leaf on
                // both sides.
                story.Word(i + 1 < branches ? story.Here() + 8 : end);
                story.Word(end);
            }
            story.Byte(1);
            story.decodingTable = table;
            const std::uint32_t compressed = story.Here();
            // The first bit is 1, so decoding goes from the root straight to the end leaf and
            // prints nothing. The length of the chain matters only to the check of the table.
            story.Bytes({0xE1, 0xFF});
            // RAMSTART must be a multiple of 256. This picks one at least 0x100 bytes past the
            // string, which keeps the table in ROM: 0x1234 becomes 0x1400.
            if (!inRam) story.ramStart = (story.Here() + 0x1FF) & ~0xFFu;
            Begin(story);
            UseChannels(story);
            story.I(Op::streamchar, {C('k')});
            story.I(Op::streamstr, {C4(compressed)});
            story.I(Op::return_, {C(0)});
            Harness run(story);
            run.engine->SetOutputFilterEnabled(false);
            EXPECT_EQ(run.Fault(), nodes > MaxNodes ? "String decoding table has too many nodes" : "")
                << inRam << " " << nodes;
            EXPECT_EQ(run.text, "k") << inRam << " " << nodes;
        }
    }
}

} // namespace
