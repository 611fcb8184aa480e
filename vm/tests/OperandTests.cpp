/*
 * Tests how the engine decodes instructions: the addressing modes of operands, the lengths an
 * opcode can be written in, the narrow copies, and the faults for bad modes, bad addresses and
 * code cut off by the end of memory. As in the opcode tests, a story is built, run through a
 * Harness and judged by its fault text and the words it left in RAM. Most operands come from the
 * builder's helpers; where an encoding itself is the subject, the bytes are written by hand.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

using namespace Morvanel::VM;
using namespace VmTest;

namespace {

// Every load mode reads its value; the copy stores it into RAM.
TEST(Operands, EveryLoadModeGivesItsValue) {
    // Modes 1 to 3 are constants of 1, 2 and 4 bytes, of which the short ones are sign-extended.
    // Modes 5 to 7 hold an absolute address, 9 to 11 an offset into the locals and 13 to 15 an
    // offset from the start of RAM, again in 1, 2 and 4 bytes.
    struct Case {
        const char* name;
        Operand source;
        std::uint32_t expected;
    } cases[] = {
        {"mode 0", Mode(0, 0), 0},
        {"mode 1 sign-extends", Mode(1, 0xFE), 0xFFFFFFFE},
        {"mode 2 sign-extends", Mode(2, 0x8001), 0xFFFF8001},
        {"mode 3", Mode(3, 0x12345678), 0x12345678},
        {"mode 5 memory", Mode(5, 0x40), 0xA1A2A3A4},
        {"mode 6 memory", Mode(6, 0x40), 0xA1A2A3A4},
        {"mode 7 memory", Mode(7, 0x40), 0xA1A2A3A4},
        {"mode 8 pops", Mode(8, 0), 77},
        {"mode 9 local", Mode(9, 4), 55},
        {"mode 10 local", Mode(10, 4), 55},
        {"mode 11 local", Mode(11, 4), 55},
        {"mode 13 RAM", Mode(13, 0x10), 0xB1B2B3B4},
        {"mode 14 RAM", Mode(14, 0x10), 0xB1B2B3B4},
        {"mode 15 RAM", Mode(15, 0x10), 0xB1B2B3B4},
    };
    for (const Case& c : cases) {
        StoryBuilder story;
        Begin(story, 2);
        // These two run in every case, so that a local and the top of the stack hold known values:
        // 55 at local offset 4, the second local, and 77 for the popping mode.
        story.I(Op::copy, {C(55), Local(4)});
        story.I(Op::copy, {C(77), Sp()});
        story.I(Op::copy, {c.source, Ram(0)});
        story.I(Op::return_, {C(0)});
        const std::uint32_t here = story.Here();
        // The address 0x40 fits in one byte, so the same word can be reached through modes 5, 6
        // and 7.
        story.Org(0x40).Word(0xA1A2A3A4);
        story.Org(story.ramStart + 0x10).Word(0xB1B2B3B4);
        story.Org(here);
        Harness run(story);
        ASSERT_EQ(run.Fault(), "") << c.name;
        EXPECT_EQ(run.Ram(0), c.expected) << c.name;
    }
}

TEST(Operands, EveryStoreModeWritesItsDestination) {
    StoryBuilder story;
    story.ramStart = 0x80; // so that a 1-byte memory address reaches RAM; the code lies above it
    story.Org(0x400);
    Begin(story, 3);
    story.I(Op::copy, {C(11), Mode(5, 0x80)});
    story.I(Op::copy, {C(12), Mode(6, 0x90)});
    story.I(Op::copy, {C(13), Mode(7, 0x94)});
    story.I(Op::copy, {C(14), Mode(9, 0)});
    story.I(Op::copy, {C(15), Mode(10, 4)});
    story.I(Op::copy, {C(16), Mode(11, 8)});
    story.I(Op::copy, {C(17), Mode(13, 0x18)});
    story.I(Op::copy, {C(18), Mode(14, 0x1C)});
    story.I(Op::copy, {C(19), Mode(15, 0x20)});
    story.I(Op::copy, {C(20), Sp()});
    story.I(Op::copy, {C(21), Discard()});
    // Locals and the stack end with the function, so the story copies them to RAM first. The pop
    // must give 20: the 21 written after it went to the discarding mode and may not have been
    // pushed.
    story.I(Op::copy, {Local(0), Ram(0x24)});
    story.I(Op::copy, {Local(4), Ram(0x28)});
    story.I(Op::copy, {Local(8), Ram(0x2C)});
    story.I(Op::copy, {Sp(), Ram(0x30)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    // The values are listed by RAM offset, not by the order of the instructions. 14, 15 and 16
    // come after 19 because they reach RAM through the locals, at 0x24 to 0x2C.
    const std::uint32_t expected[] = {11, 12, 13, 17, 18, 19, 14, 15, 16, 20};
    const std::uint32_t offsets[] = {0x0, 0x10, 0x14, 0x18, 0x1C, 0x20, 0x24, 0x28, 0x2C, 0x30};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(run.engine->Image().ReadInt32(0x80 + offsets[i]), expected[i]) << i;
}

TEST(Operands, BothLongOpcodeEncodingsDecode) {
    for (const int encoding : {1, 2, 4}) {
        StoryBuilder story;
        Begin(story);
        story.I(Op::add, {C(2), C(3), Ram(0)}, encoding);
        // An opcode number of 0x1000 doesn't fit in one byte, so the shortest form tried for it is
        // two bytes. Call 4 with 'a' answers 'A'.
        story.I(Op::lumocall, {C(4), C('a'), C(0), Ram(4)}, encoding == 1 ? 2 : encoding);
        story.I(Op::return_, {C(0)});
        Harness run(story);
        ASSERT_EQ(run.Fault(), "") << encoding;
        EXPECT_EQ(run.Ram(0), 5u);
        EXPECT_EQ(run.Ram(4), static_cast<std::uint32_t>('A'));
    }
}

TEST(Operands, FaultsOfDecoding) {
    // The function has two locals, offsets 0 to 7. Reading at 8 is wholly outside, while the four
    // bytes written at 6 would reach 9 and cross the end.
    struct Case {
        const char* name;
        std::uint32_t opcode;
        std::vector<Operand> operands;
        const char* message;
    } cases[] = {
        {"unknown opcode", 0x1A3, {}, "Unrecognized opcode 1A3h"},
        {"unknown one-byte opcode", 0x01, {}, "Unrecognized opcode 1h"},
        {"load mode 4", Op::copy, {Mode(4, 0), Ram(0)}, "Invalid operand type"},
        {"load mode 12", Op::copy, {Mode(12, 0), Ram(0)}, "Invalid operand type"},
        {"constant as store", Op::copy, {C(1), Mode(1, 0)}, "Invalid operand type"},
        {"pop from empty stack", Op::copy, {Sp(), Ram(0)}, "Stack underflow"},
        {"local read beyond locals", Op::copy, {Local(8), Ram(0)}, "Reading outside local storage bounds"},
        {"local write beyond locals", Op::copy, {C(1), Local(6)}, "Writing outside local storage bounds"},
        {"write into ROM", Op::copy, {C(1), Mem(0x40)}, "Writing into ROM"},
    };
    for (const Case& c : cases) {
        StoryBuilder story;
        Begin(story, 2);
        if (c.operands.empty()) {
            // Rows without operands write the bare opcode in its two-byte form, marked by the high
            // bit: 0x1A3 becomes 81 A3.
            story.Short(0x8000 | c.opcode);
            if (c.opcode < 0x80) {
                // Numbers below 0x80 have a one-byte form. Going back two bytes replaces the short
                // just written, and the return that follows then starts right after the single
                // byte.
                story.Org(story.Here() - 2);
                story.Byte(c.opcode);
            }
        } else if (c.operands.size() == 2) {
            story.I(c.opcode, {c.operands[0], c.operands[1]});
        }
        story.I(Op::return_, {C(0)});
        Harness run(story);
        EXPECT_EQ(run.Fault(), c.message) << c.name;
    }
}

TEST(Operands, ThreeOperandsUseTwoModeBytes) {
    StoryBuilder story;
    Begin(story);
    // add with modes 1,1 / 13 and a stray high nibble in the second mode byte, which is ignored.
    story.Bytes({Op::add, 0x11, 0xFD, 2, 3, 0x00});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 5u);
}

// copys and copyb move 16 and 8 bits: memory and locals are read and written at that width, and a
// constant or a popped word is cut to it too; the stack takes the cut value as a whole word.
TEST(Operands, NarrowCopiesCutEverySourceToTheirWidth) {
    struct Case {
        const char* name;
        std::uint32_t opcode;
        Operand source;
        Operand destination;
        std::uint32_t ram0; // the word at RAM 0 afterwards (the stack's top is copied there)
    } cases[] = {
        {"copys constant to stack", Op::copys, C4(0x80818283), Sp(), 0x8283},
        {"copys stack to stack", Op::copys, Sp(), Sp(), 0x3344},
        {"copys constant to memory", Op::copys, C(0x1234), Ram(0), 0x12340000},
        {"copys memory to stack", Op::copys, Ram(0x10), Sp(), 0xFFFF},
        {"copyb constant to stack", Op::copyb, Mode(1, 0xFF), Sp(), 0xFF},
        {"copyb stack to stack", Op::copyb, Sp(), Sp(), 0x44},
        {"copyb memory to local", Op::copyb, Ram(0x10), Local(0), 0xFF000000},
        {"copyb stack to memory", Op::copyb, Sp(), Ram(0), 0x44000000},
    };
    for (const Case& c : cases) {
        StoryBuilder story;
        Begin(story, 1);
        // Known values for the sources and destinations. Memory is big-endian, so a narrow store
        // changes the leading bytes of a word: 0x1234 written at RAM 0 reads back as 0x12340000,
        // and a byte FF in local 0 as 0xFF000000.
        story.I(Op::copy, {C4(0xFFFFFFFF), Ram(0x10)});
        story.I(Op::copy, {C(0), Local(0)});
        story.I(Op::copy, {C4(0x11223344), Sp()});
        story.I(c.opcode, {c.source, c.destination});
        // Results on the stack or in a local are brought to RAM 0 by a full-width copy, which
        // would show upper bits that had not been cut off.
        if (c.destination.mode == 8) story.I(Op::copy, {Sp(), Ram(0)});
        if (c.destination.mode == 9) story.I(Op::copy, {Local(0), Ram(0)});
        story.I(Op::return_, {C(0)});
        Harness run(story);
        ASSERT_EQ(run.Fault(), "") << c.name;
        EXPECT_EQ(run.Ram(0), c.ram0) << c.name;
    }
}

// The last instructions of memory are read byte by byte: whole ones run, one cut short by the end faults.
TEST(Operands, InstructionsAtTheEndOfMemory) {
    // In the second case the copy asks for a four-byte constant but has just two bytes left, at FE
    // and FF, and the fault names where the operand starts. In the third, the opcode is the last
    // byte and its mode byte would be at 100.
    struct Case {
        const char* name;
        std::vector<std::uint32_t> body; // the function's code, ending with the last byte of memory
        const char* fault;
    } cases[] = {
        {"whole", {Op::add, 0x11, 0x0D, 2, 3, 0, Op::return_, 0x00}, ""},
        {"operand cut short", {Op::copy, 0xD3, 0x12, 0x34}, "Memory access out of range at FEh"},
        {"mode byte missing", {Op::add}, "Memory access out of range at 100h"},
    };
    for (const Case& c : cases) {
        StoryBuilder story;
        story.ramStart = 0x80;
        story.endMem = 0;
        // Begin writes a three-byte function header, so starting this far below 0x100 makes the
        // last byte of the body land on 0xFF. The whole case has 8 bytes of code: the function
        // starts at 0xF5 and its code at 0xF8.
        story.Org(0x100 - 3 - static_cast<std::uint32_t>(c.body.size()));
        Begin(story);
        for (const std::uint32_t b : c.body)
            story.Byte(b);
        Harness run(story);
        // Confirms that memory really ends right behind the body. With any bytes after it, the
        // cut-off instructions would read those instead of faulting.
        ASSERT_EQ(run.engine->Image().EndMem(), 0x100u) << c.name;
        EXPECT_EQ(run.Fault(), c.fault) << c.name;
        if (*c.fault == '\0') {
            EXPECT_EQ(run.Ram(0), 5u) << c.name;
        }
    }
}

TEST(Operands, JumpsOutsideMemoryFaultWithoutCrashing) {
    // 0xFFF is the last byte of memory, a nop (0): the next opcode lies beyond the end.
    for (const auto& [target, message] :
         {std::pair{0xFFFFFFF0u, "Memory access out of range at FFFFFFF0h"},
          std::pair{0x00000FFFu, "Memory access out of range at 1000h"},
          std::pair{0x7FFFFFFFu, "Memory access out of range at 7FFFFFFFh"}}) {
        StoryBuilder story;
        Begin(story);
        story.I(Op::jumpabs, {C4(target)});
        Harness run(story);
        EXPECT_EQ(run.Fault(), message) << std::hex << target;
    }
}

} // namespace
