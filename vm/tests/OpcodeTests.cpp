/*
 * Tests opcodes of the engine by running small stories and reading back what they left in RAM. A
 * test writes instructions into a StoryBuilder after Begin, gives the builder to a Harness, asks
 * Fault for the error text (empty after a good run) and then compares RAM words, addressed by
 * their offset from the start of RAM. Values on the stack or in locals are copied to RAM by the
 * story itself so that they can be checked. Tables of cases build a fresh story for each row, so
 * no row depends on what another left behind. The last test runs no story and compares the opcode
 * table instead.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <set>

using namespace Morvanel::VM;
using namespace VmTest;

namespace {

// One row of a table: an opcode, its operands and the word it must store. Rows for one-operand
// opcodes leave b at 0, and Compute is then told to leave it out of the instruction.
struct Binary {
    std::uint32_t opcode;
    std::uint32_t a, b, expected;
};

// Runs `opcode a b -> RAM` (or `opcode a -> RAM` for one-operand opcodes) and answers the result.
std::uint32_t Compute(std::uint32_t opcode, std::uint32_t a, std::uint32_t b, bool unary = false) {
    StoryBuilder story;
    Begin(story);
    if (unary)
        story.I(opcode, {C4(a), Ram(0)});
    else
        story.I(opcode, {C4(a), C4(b), Ram(0)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    const std::string fault = run.Fault();
    // This can't be an ASSERT: GoogleTest's fatal assertions return without a value, which doesn't
    // compile in a function that returns one. After a fault the test is marked failed and the RAM
    // word is still handed back.
    EXPECT_EQ(fault, "");
    return run.Ram(0);
}

TEST(Opcodes, Arithmetic) {
    // Results wrap at 32 bits, so 0x10000 * 0x10000 gives 0. Division cuts toward zero and the
    // remainder takes the sign of the dividend: -7 / 2 is -3 with remainder -1, while 7 / -2 is -3
    // with remainder 1. Shift counts of 32 and more are not reduced modulo 32, as a plain C++
    // shift on many processors would do: shiftl and ushiftr give 0, and sshiftr fills the word
    // with the sign bit.
    const Binary cases[] = {
        {Op::add, 0xFFFFFFFF, 1, 0},
        {Op::sub, 3, 5, 0xFFFFFFFE},
        {Op::mul, 0x10000, 0x10000, 0},
        {Op::mul, 0xFFFFFFFF, 3, 0xFFFFFFFD},
        {Op::div, static_cast<std::uint32_t>(-7), 2, static_cast<std::uint32_t>(-3)},
        {Op::div, 7, static_cast<std::uint32_t>(-2), static_cast<std::uint32_t>(-3)},
        {Op::mod, static_cast<std::uint32_t>(-7), 2, static_cast<std::uint32_t>(-1)},
        {Op::mod, 7, static_cast<std::uint32_t>(-2), 1},
        {Op::bitand_, 0xF0F0, 0xFF00, 0xF000},
        {Op::bitor_, 0xF0F0, 0x0F00, 0xFFF0},
        {Op::bitxor_, 0xFF, 0x0F, 0xF0},
        {Op::shiftl, 1, 31, 0x80000000},
        {Op::shiftl, 1, 32, 0},
        {Op::sshiftr, 0x80000000, 40, 0xFFFFFFFF},
        {Op::sshiftr, 0x40000000, 40, 0},
        {Op::sshiftr, 0x80000000, 4, 0xF8000000},
        {Op::ushiftr, 0x80000000, 31, 1},
        {Op::ushiftr, 0x80000000, 32, 0},
    };
    for (const Binary& c : cases)
        EXPECT_EQ(Compute(c.opcode, c.a, c.b), c.expected)
            << std::hex << c.opcode << " " << c.a << " " << c.b;
}

TEST(Opcodes, UnaryOperations) {
    // Negating 0x80000000 wraps back to itself. The sign extensions look at the low byte or low 16
    // bits and drop the rest: sexb of 0x17F sees 0x7F and stays positive, sexs of 0x18000 sees
    // 0x8000 and becomes 0xFFFF8000.
    const Binary cases[] = {
        {Op::neg, 0x80000000, 0, 0x80000000}, {Op::neg, 5, 0, static_cast<std::uint32_t>(-5)},
        {Op::bitnot, 0, 0, 0xFFFFFFFF},       {Op::sexb, 0x80, 0, static_cast<std::uint32_t>(-128)},
        {Op::sexb, 0x17F, 0, 0x7F},           {Op::sexs, 0x7FFF, 0, 0x7FFF},
        {Op::sexs, 0x18000, 0, 0xFFFF8000},
    };
    for (const Binary& c : cases)
        EXPECT_EQ(Compute(c.opcode, c.a, 0, true), c.expected) << std::hex << c.opcode << " " << c.a;
}

TEST(Opcodes, DivisionFaults) {
    // Both divisions that have no 32-bit answer must end in a fault of the engine, since in C++
    // they are undefined and may kill the process. 0x80000000 / 0xFFFFFFFF is -2^31 / -1, and 2^31
    // doesn't fit in a signed word. mod faults on the same operands, although the remainder would
    // mathematically be 0.
    for (const auto& [opcode, a, b, message] :
         {std::tuple{Op::div, 1u, 0u, "Division by zero"}, std::tuple{Op::mod, 1u, 0u, "Division by zero"},
          std::tuple{Op::div, 0x80000000u, 0xFFFFFFFFu, "Division overflow"},
          std::tuple{Op::mod, 0x80000000u, 0xFFFFFFFFu, "Division overflow"}}) {
        StoryBuilder story;
        Begin(story);
        story.I(opcode, {C4(a), C4(b), Ram(0)});
        story.I(Op::return_, {C(0)});
        Harness run(story);
        EXPECT_EQ(run.Fault(), message) << std::hex << opcode << " " << a << " " << b;
        // The fault comes before the store, so the destination keeps its initial 0.
        EXPECT_EQ(run.Ram(0), 0u);
    }
}

// Branch opcodes: each case stores 1 when the branch was taken.
TEST(Opcodes, Branches) {
    // The signed and unsigned forms are told apart by 0xFFFFFFFF, which is -1 to jlt and jge but
    // the largest word to jltu and jgeu. Against 0, jlt therefore branches and jltu doesn't.
    struct Case {
        std::uint32_t opcode;
        std::uint32_t a, b;
        bool taken;
    } cases[] = {
        {Op::jz, 0, 0, true},           {Op::jz, 1, 0, false},
        {Op::jnz, 1, 0, true},          {Op::jeq, 4, 4, true},
        {Op::jeq, 4, 5, false},         {Op::jne, 4, 5, true},
        {Op::jlt, 0xFFFFFFFF, 0, true}, {Op::jltu, 0xFFFFFFFF, 0, false},
        {Op::jge, 0, 0xFFFFFFFF, true}, {Op::jgeu, 0, 0xFFFFFFFF, false},
        {Op::jgt, 1, 0, true},          {Op::jgtu, 0xFFFFFFFF, 0, true},
        {Op::jle, 0xFFFFFFFF, 0, true}, {Op::jleu, 3, 3, true},
        {Op::jle, 4, 3, false},
    };
    for (const Case& c : cases) {
        StoryBuilder story;
        Begin(story);
        const int yes = story.NewLabel();
        // jz and jnz compare one value with zero, so they take a single operand before the branch
        // target; the other branches take two.
        if (c.opcode == Op::jz || c.opcode == Op::jnz)
            story.I(c.opcode, {C4(c.a), story.To(yes)});
        else
            story.I(c.opcode, {C4(c.a), C4(c.b), story.To(yes)});
        // A branch that isn't taken falls through to this return and leaves RAM 0 at 0. A taken
        // one skips it and reaches the copy that stores 1.
        story.I(Op::return_, {C(0)});
        story.Bind(yes);
        story.I(Op::copy, {C(1), Ram(0)});
        story.I(Op::return_, {C(0)});
        Harness run(story);
        ASSERT_EQ(run.Fault(), "");
        EXPECT_EQ(run.Ram(0), c.taken ? 1u : 0u) << std::hex << c.opcode << " " << c.a << " " << c.b;
    }
}

// A branch offset of 0 or 1 isn't a distance: it returns that number from the current function.
// Real distances are counted so that 2 means the next instruction, which is why f2 runs on to its
// own return and answers 7.
TEST(Opcodes, BranchOffsetsZeroAndOneReturn) {
    StoryBuilder story;
    const std::uint32_t f0 = story.Locals(0);
    story.I(Op::jump, {C(0)});
    const std::uint32_t f1 = story.Locals(0);
    story.I(Op::jump, {C(1)});
    const std::uint32_t f2 = story.Locals(0);
    story.I(Op::jump, {C(2)}); // the next instruction
    story.I(Op::return_, {C(7)});
    Begin(story);
    // Puts 9 where f0's result goes, so that the expected 0 must come from the call and can't be
    // memory that was never written.
    story.I(Op::copy, {C(9), Ram(0)});
    story.I(Op::callf, {C4(f0), Ram(0)});
    story.I(Op::callf, {C4(f1), Ram(4)});
    story.I(Op::callf, {C4(f2), Ram(8)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 0u);
    EXPECT_EQ(run.Ram(4), 1u);
    EXPECT_EQ(run.Ram(8), 7u);
}

TEST(Opcodes, ArrayAndBitAccess) {
    StoryBuilder story;
    Begin(story);
    // The table starts 0x20 bytes into RAM, so that negative indexes still land in RAM and below
    // the table.
    const std::uint32_t base = story.ramStart + 0x20;
    // The index counts elements, not bytes: index 1 of 32-bit words is base + 4, and below, index
    // -4 of 16-bit values is base - 8.
    story.I(Op::astore, {C4(base), C(1), C4(0x11223344)});
    story.I(Op::aload, {C4(base), C(1), Ram(0)});
    story.I(Op::astores, {C4(base), C(static_cast<std::uint32_t>(-4)), C4(0xABCD)});
    // This load has to come before the last result is stored: base - 8 is RAM offset 0x18, the
    // same bytes that Ram(24) overwrites at the end.
    story.I(Op::aloads, {C4(base), C(static_cast<std::uint32_t>(-4)), Ram(4)});
    // The byte store keeps the low 8 bits, so 0x1FF is read back as 0xFF.
    story.I(Op::astoreb, {C4(base), C(9), C(0x1FF)});
    story.I(Op::aloadb, {C4(base), C(9), Ram(8)});
    // Bit numbers are signed, and the byte is found by rounding down, not toward zero. Bit -8 is
    // bit 0 of the byte before base and bit -1 is bit 7 of that same byte; rounding -1 toward zero
    // would land in the byte at base.
    story.I(Op::astorebit, {C4(base), C(static_cast<std::uint32_t>(-8)), C(1)}); // bit 0 of base - 1
    story.I(Op::astorebit, {C4(base), C(9), C(1)});                              // bit 1 of base + 1
    story.I(Op::aloadbit, {C4(base), C(9), Ram(12)});
    story.I(Op::aloadbit, {C4(base), C(static_cast<std::uint32_t>(-1)), Ram(16)}); // top bit of base - 1
    // A nonzero value sets the bit, whatever its lowest bit is; 5 works like 1. Bit 0 of the same
    // byte was set earlier and must survive, which gives the 0x81 checked at the end.
    story.I(Op::astorebit, {C4(base), C(static_cast<std::uint32_t>(-1)), C(5)});
    story.I(Op::aloadbit, {C4(base), C(static_cast<std::uint32_t>(-1)), Ram(20)});
    story.I(Op::astorebit, {C4(base), C(9), C(0)});
    story.I(Op::aloadbit, {C4(base), C(9), Ram(24)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 0x11223344u);
    EXPECT_EQ(run.Ram(4), 0xABCDu);
    EXPECT_EQ(run.Ram(8), 0xFFu);
    EXPECT_EQ(run.Ram(12), 1u);
    EXPECT_EQ(run.Ram(16), 0u);
    EXPECT_EQ(run.Ram(20), 1u);
    EXPECT_EQ(run.Ram(24), 0u);
    EXPECT_EQ(run.RamByte(0x1F), 0x81); // bit 0 and bit 7 of the byte before base
}

TEST(Opcodes, McopyHandlesOverlapBothWays) {
    // The ranges overlap in both directions, and the copy must act as if the source were read in
    // full first. Copying four bytes from 0 to 2 gives 1 2 1 2 3 4; a plain forward byte loop
    // would read bytes it had already written and give 1 2 1 2 1 2. A count of 0 changes nothing.
    struct Case {
        std::uint32_t count, from, to;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {4, 0, 2, {1, 2, 1, 2, 3, 4}},
        {4, 2, 0, {3, 4, 5, 6, 5, 6}},
        {0, 0, 2, {1, 2, 3, 4, 5, 6}},
        {0, 2, 0, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        StoryBuilder story;
        Begin(story);
        const std::uint32_t a = story.ramStart + 0x40;
        story.I(Op::mcopy, {C(c.count), C4(a + c.from), C4(a + c.to)});
        story.I(Op::return_, {C(0)});
        // The data is written at its own address in RAM, away from the code, and the builder's
        // position is then put back behind the code.
        const std::uint32_t here = story.Here();
        story.Org(a).Bytes({1, 2, 3, 4, 5, 6});
        story.Org(here);
        Harness run(story);
        ASSERT_EQ(run.Fault(), "");
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(run.RamByte(0x40 + static_cast<std::uint32_t>(i)), c.expected[i]);
    }
}

TEST(Opcodes, MzeroAndMemoryFaults) {
    StoryBuilder story;
    Begin(story);
    const std::uint32_t a = story.ramStart + 0x40;
    // Zeroes the middle three of five bytes, so that a count that is off by one at either end
    // shows. Memory is big-endian: bytes 1 0 0 0 read as 0x01000000, and the 5 after them must
    // stay.
    story.I(Op::mzero, {C(3), C4(a + 1)});
    story.I(Op::return_, {C(0)});
    const std::uint32_t here = story.Here();
    story.Org(a).Bytes({1, 2, 3, 4, 5});
    story.Org(here);
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0x40), 0x01000000u);
    EXPECT_EQ(run.RamByte(0x44), 5);

    // The whole range is checked, not just its first byte. 0xFFFFFFF8 + 0x10 wraps around to 8 in
    // 32 bits, so a check on the wrapped end alone would let it pass. The copy to 0xFF8 starts
    // inside memory and would end at 0x1008, past the end at 0x1000. The message names the start
    // of the range. For mzero, `from` holds the address and `to` is not used.
    for (const auto& [opcode, count, from, to, message] :
         {std::tuple{Op::mcopy, 0x10u, 0xFFFFFFF8u, 0x900u, "Memory access out of range at FFFFFFF8h"},
          std::tuple{Op::mcopy, 0x10u, 0x900u, 0x40u, "Writing into ROM"},
          std::tuple{Op::mcopy, 0x10u, 0x900u, 0xFF8u, "Memory access out of range at FF8h"},
          std::tuple{Op::mzero, 0x2000u, 0x900u, 0u, "Memory access out of range at 900h"},
          std::tuple{Op::mzero, 0x10u, 0x7F8u, 0u, "Writing into ROM"}}) {
        StoryBuilder bad;
        Begin(bad);
        if (opcode == Op::mcopy)
            bad.I(opcode, {C4(count), C4(from), C4(to)});
        else
            bad.I(opcode, {C4(count), C4(from)});
        bad.I(Op::return_, {C(0)});
        Harness failing(bad);
        EXPECT_EQ(failing.Fault(), message) << std::hex << opcode << " " << count << " " << from << " " << to;
    }
}

// The stack opcodes: push 1..5, run the opcode, then pop everything into RAM (top first).
struct StackCase {
    // The name serves the failure messages. A row with a fault text expects the run to stop there,
    // so its list of remaining values is empty and isn't compared.
    const char* name;
    std::uint32_t opcode;
    std::vector<Operand> operands;
    std::vector<std::uint32_t> expectedTopFirst;
    const char* fault;
};

TEST(Opcodes, StackManipulation) {
    // A positive roll moves values from the top to below the others: rolling 5 by 1 puts the 5 at
    // the bottom. A negative one goes the other way and brings the 1 to the top. The distance
    // counts modulo the number of values: INT_MIN leaves a remainder of -3 for 5 values, the same
    // as rolling by 2, so 5 and 4 end up at the bottom.
    const StackCase cases[] = {
        {"stkswap", Op::stkswap, {}, {4, 5, 3, 2, 1}, ""},
        {"stkroll 5 1", Op::stkroll, {C(5), C(1)}, {4, 3, 2, 1, 5}, ""},
        {"stkroll 5 -1", Op::stkroll, {C(5), C(static_cast<std::uint32_t>(-1))}, {1, 5, 4, 3, 2}, ""},
        {"stkroll 3 0", Op::stkroll, {C(3), C(0)}, {5, 4, 3, 2, 1}, ""},
        {"stkroll 0 5", Op::stkroll, {C(0), C(5)}, {5, 4, 3, 2, 1}, ""},
        {"stkroll 6 1", Op::stkroll, {C(6), C(1)}, {}, "Stack underflow"},
        // A count of -1 divides every distance, also the one whose remainder overflows in 32 bits.
        {"stkroll -1 INT_MIN",
         Op::stkroll,
         {C(static_cast<std::uint32_t>(-1)), C4(0x80000000)},
         {5, 4, 3, 2, 1},
         ""},
        {"stkroll -1 7", Op::stkroll, {C(static_cast<std::uint32_t>(-1)), C(7)}, {5, 4, 3, 2, 1}, ""},
        {"stkroll 5 INT_MIN", Op::stkroll, {C(5), C4(0x80000000)}, {3, 2, 1, 5, 4}, ""},
        {"stkroll -2 1",
         Op::stkroll,
         {C(static_cast<std::uint32_t>(-2)), C(1)},
         {},
         "Negative stkroll count"},
        {"stkcopy 2", Op::stkcopy, {C(2)}, {5, 4, 5, 4, 3, 2, 1}, ""},
        {"stkcopy 6", Op::stkcopy, {C(6)}, {}, "Stack underflow"},
        {"stkpeek 5", Op::stkpeek, {C(5), Discard()}, {}, "Stack underflow"},
    };
    for (const StackCase& c : cases) {
        StoryBuilder story;
        Begin(story);
        for (std::uint32_t v = 1; v <= 5; ++v)
            story.I(Op::copy, {C(v), Sp()});
        // The instruction takes a braced list whose length is fixed in the source, so the vector
        // is unpacked by its size. A row may have up to two operands; a third would be dropped
        // here without notice.
        if (c.operands.size() == 0)
            story.I(c.opcode);
        else if (c.operands.size() == 1)
            story.I(c.opcode, {c.operands[0]});
        else
            story.I(c.opcode, {c.operands[0], c.operands[1]});
        // The count has to be taken before the values are popped. It goes to 0x7C, clear of the
        // popped values, which for the longest row end at 0x1B.
        story.I(Op::stkcount, {Ram(0x7C)});
        for (std::uint32_t i = 0; i < c.expectedTopFirst.size(); ++i)
            story.I(Op::copy, {Sp(), Ram(4 * i)});
        story.I(Op::return_, {C(0)});
        Harness run(story);
        ASSERT_EQ(run.Fault(), c.fault) << c.name;
        // The faulting instruction ended the story before the count and the pops, so there is
        // nothing in RAM to compare.
        if (*c.fault != 0) continue;
        EXPECT_EQ(run.Ram(0x7C), c.expectedTopFirst.size()) << c.name;
        for (std::uint32_t i = 0; i < c.expectedTopFirst.size(); ++i)
            EXPECT_EQ(run.Ram(4 * i), c.expectedTopFirst[i]) << c.name << " at " << i;
    }
}

TEST(Opcodes, StackCountAndPeekSeeOnlyTheCurrentFrame) {
    StoryBuilder story;
    // The called function starts with an empty view of the stack: it counts 0 although its caller
    // has pushed two values. After its own push it counts 1 and finds the 8 on top.
    const std::uint32_t f = story.Locals(0);
    story.I(Op::stkcount, {Ram(0)});
    story.I(Op::copy, {C(8), Sp()});
    story.I(Op::stkpeek, {C(0), Ram(4)});
    story.I(Op::stkcount, {Ram(8)});
    story.I(Op::return_, {C(0)});
    Begin(story);
    story.I(Op::copy, {C(1), Sp()});
    story.I(Op::copy, {C(2), Sp()});
    story.I(Op::callf, {C4(f), Discard()});
    // The callee returned with its 8 still pushed, and returning must drop it. The caller then has
    // 2 on top and 1 below, so peeking at depth 1 gives 1; with the 8 left behind it would give 2.
    story.I(Op::stkpeek, {C(1), Ram(12)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 0u);
    EXPECT_EQ(run.Ram(4), 8u);
    EXPECT_EQ(run.Ram(8), 1u);
    EXPECT_EQ(run.Ram(12), 1u);
}

// Structs of 8 bytes: key word at offset 0 (or the 3 key bytes at offset 4), value at 4.
struct SearchCase {
    // In the options, 1 means that the key operand is the address of the key, 2 stops the search
    // at a struct whose key is zero, and 4 asks for an index instead of an address. A miss answers
    // 0xFFFFFFFF when an index was asked for and 0 otherwise.
    const char* name;
    std::uint32_t opcode;
    std::uint32_t key, keySize, keyOffset, options;
    std::uint32_t expected; // an index, or a struct number N meaning the address of struct N (0x80 + N)
    bool address;
    const char* fault;
};

TEST(Opcodes, Searches) {
    // Only the first three keys are in ascending order, as a binary search needs. The 0 at index 3
    // separates two cases for the linear search: with option 2 a search for 0 still finds it,
    // because the match is tested before the stop, while a search for 7 ends there and misses
    // index 4.
    constexpr std::uint32_t Keys[] = {1, 3, 5, 0, 7};
    const SearchCase cases[] = {
        {"linear finds index", Op::linearsearch, 5, 4, 0, 4, 2, false, ""},
        {"linear finds address", Op::linearsearch, 5, 4, 0, 0, 2, true, ""},
        {"linear 3-byte key", Op::linearsearch, 0x123456, 3, 5, 4, 1, false, ""},
        {"linear misses with index", Op::linearsearch, 9, 4, 0, 4, 0xFFFFFFFF, false, ""},
        {"linear misses", Op::linearsearch, 9, 4, 0, 0, 0, false, ""},
        {"linear zero key found", Op::linearsearch, 0, 4, 0, 2 | 4, 3, false, ""},
        {"linear stops at zero key", Op::linearsearch, 7, 4, 0, 2 | 4, 0xFFFFFFFF, false, ""},
        {"linear without zero stop", Op::linearsearch, 7, 4, 0, 4, 4, false, ""},
        {"linear indirect", Op::linearsearch, 0xFFFF, 4, 0, 1 | 4, 2, false, ""},
        {"linear long direct key", Op::linearsearch, 0, 5, 0, 0, 0, false,
         "KeyIndirect option must be used when searching for a >4 byte key"},
        {"binary finds", Op::binarysearch, 3, 4, 0, 0, 1, true, ""},
        {"binary misses", Op::binarysearch, 4, 4, 0, 0, 0, false, ""},
        {"binary finds index", Op::binarysearch, 5, 4, 0, 4, 2, false, ""},
        {"binary misses with index", Op::binarysearch, 4, 4, 0, 4, 0xFFFFFFFF, false, ""},
        {"binary indirect with index", Op::binarysearch, 0, 4, 0, 1 | 4, 2, false, ""},
        {"binary long direct key", Op::binarysearch, 3, 8, 0, 0, 0, false,
         "KeyIndirect option must be used when searching for a >4 byte key"},
    };
    for (const SearchCase& c : cases) {
        StoryBuilder story;
        Begin(story);
        const std::uint32_t table = story.ramStart + 0x80;
        // Binary searches get three structs, the sorted part of the table. Linear searches see all
        // five.
        const std::uint32_t count = c.opcode == Op::binarysearch ? 3 : 5;
        std::uint32_t key = c.key;
        // The row's own key is ignored in this case. The address given holds the word 5, written
        // below, so the indirect rows expect index 2.
        if (c.options & 1) key = story.ramStart + 0x40; // the key bytes in memory
        story.I(c.opcode,
                {C4(key), C(c.keySize), C4(table), C(8), C(count), C(c.keyOffset), C(c.options), Ram(0)});
        story.I(Op::return_, {C(0)});
        const std::uint32_t here = story.Here();
        story.Org(table);
        for (const std::uint32_t k : Keys) {
            story.Word(k);
            // The struct with key 3, at index 1, stores the bytes 00 12 34 56 from offset 4 on.
            // The three-byte key 123456 is therefore found at offset 5.
            story.Word(k == 3 ? 0x00123456 : 0);
        }
        story.Org(story.ramStart + 0x40).Word(5);
        story.Org(here);
        Harness run(story);
        ASSERT_EQ(run.Fault(), c.fault) << c.name;
        if (*c.fault != 0) continue;
        // A struct is 8 bytes long, so struct 2 is expected at table + 16.
        const std::uint32_t expected = c.address ? table + 8 * c.expected : c.expected;
        EXPECT_EQ(run.Ram(0), expected) << c.name;
    }
}

TEST(Opcodes, LinkedSearch) {
    StoryBuilder story;
    Begin(story);
    // Three nodes with the key at offset 0 and the address of the next node at offset 4: 10, then
    // 0, then 30, whose next address of 0 ends the list. Searching for 30 without option 2 passes
    // the zero key and finds the third node; 99 runs off the end and gives 0.
    const std::uint32_t a = story.ramStart + 0x80, b = a + 0x10, c = a + 0x20;
    story.I(Op::linkedsearch, {C(30), C(4), C4(a), C(0), C(4), C(0), Ram(0)});
    story.I(Op::linkedsearch, {C(99), C(4), C4(a), C(0), C(4), C(0), Ram(4)});
    story.I(Op::linkedsearch, {C(30), C(4), C4(a), C(0), C(4), C(2), Ram(8)}); // stops at b's zero key
    story.I(Op::return_, {C(0)});
    const std::uint32_t here = story.Here();
    story.Org(a).Word(10);
    story.Word(b);
    story.Org(b).Word(0);
    story.Word(c);
    story.Org(c).Word(30);
    story.Word(0);
    story.Org(here);
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), c);
    EXPECT_EQ(run.Ram(4), 0u);
    EXPECT_EQ(run.Ram(8), 0u);
}

TEST(Opcodes, RandomNumbers) {
    StoryBuilder story;
    Begin(story, 1);
    // 20 results of random 1, random -1, and random 10 after setrandom 7, twice.
    for (int round = 0; round < 2; ++round) {
        // Setting the same seed again must restart the sequence, so the second round, stored 0x100
        // bytes further on, has to repeat the first value for value.
        story.I(Op::setrandom, {C(7)});
        for (std::uint32_t i = 0; i < 20; ++i)
            story.I(Op::random, {C(10), Ram(0x100 * round + 4 * i)});
    }
    // A positive range n gives 0 to n - 1, and a negative one gives n + 1 to 0. So 1 and -1 leave
    // 0 as the only result, and -3 gives -2, -1 or 0.
    story.I(Op::random, {C(1), Ram(0x300)});
    story.I(Op::random, {C(static_cast<std::uint32_t>(-1)), Ram(0x304)});
    story.I(Op::random, {C(static_cast<std::uint32_t>(-3)), Ram(0x308)});
    story.I(Op::setrandom, {C(0)});
    story.I(Op::random, {C(0), Ram(0x30C)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    for (std::uint32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(run.Ram(4 * i), run.Ram(0x100 + 4 * i));
        EXPECT_LT(run.Ram(4 * i), 10u);
    }
    EXPECT_EQ(run.Ram(0x300), 0u);
    EXPECT_EQ(run.Ram(0x304), 0u);
    const auto negative = static_cast<std::int32_t>(run.Ram(0x308));
    EXPECT_TRUE(negative <= 0 && negative >= -2);
}

// Draws `count` results of random `range` and counts each result r at RAM 0x400 + 4 * (r - low).
std::vector<std::uint32_t> Histogram(std::uint32_t range, std::uint32_t low, std::uint32_t buckets,
                                     std::uint32_t count) {
    // The counting is done inside the story, which saves a run per draw. Local 0 holds the bucket
    // of the current draw and local 4 the number of draws so far.
    StoryBuilder story;
    story.endMem = 0x2000;
    Begin(story, 2);
    const std::uint32_t table = story.ramStart + 0x400;
    const int loop = story.NewLabel();
    story.I(Op::setrandom, {C(7)});
    story.Bind(loop);
    story.I(Op::random, {C4(range), Local(0)});
    // Moves the lowest result to bucket 0. For range -3 with low -2, the results -2, -1 and 0 go
    // to buckets 0, 1 and 2.
    story.I(Op::sub, {Local(0), C4(low), Local(0)});
    story.I(Op::aload, {C4(table), Local(0), Sp()});
    story.I(Op::add, {Sp(), C(1), Sp()});
    story.I(Op::astore, {C4(table), Local(0), Sp()});
    story.I(Op::add, {Local(4), C(1), Local(4)});
    // The test stands at the end of the loop, so at least one number is drawn even for a count of
    // 0.
    story.I(Op::jlt, {Local(4), C4(count), story.To(loop)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    EXPECT_EQ(run.Fault(), "");
    std::vector<std::uint32_t> counts;
    for (std::uint32_t i = 0; i < buckets; ++i)
        counts.push_back(run.Ram(0x400 + 4 * i));
    return counts;
}

// Every result of a range comes up about as often as the others; a generator stuck on one value, or
// one that favours a part of the range, fails.
TEST(Opcodes, RandomNumbersCoverTheirRangeEvenly) {
    struct Case {
        std::uint32_t range, low, buckets;
    } cases[] = {{10, 0, 10}, {static_cast<std::uint32_t>(-3), static_cast<std::uint32_t>(-2), 3}, {2, 0, 2}};
    for (const Case& c : cases) {
        // Each bucket is expected to get 600 draws. Chance alone moves a count by about 25 at most
        // as a standard deviation, so the limits of 450 and 750 are six or more deviations away
        // and fail only for a generator that is really uneven.
        const std::uint32_t draws = 600 * c.buckets;
        const std::vector<std::uint32_t> counts = Histogram(c.range, c.low, c.buckets, draws);
        std::uint32_t total = 0;
        for (std::uint32_t i = 0; i < c.buckets; ++i) {
            total += counts[i];
            EXPECT_GT(counts[i], 450u) << "range " << static_cast<std::int32_t>(c.range) << " value " << i;
            EXPECT_LT(counts[i], 750u) << "range " << static_cast<std::int32_t>(c.range) << " value " << i;
        }
        // A result outside the range would be counted outside the buckets read back, and the total
        // would then fall short of the number of draws.
        EXPECT_EQ(total, draws) << "every result lies in the range";
    }
}

TEST(Opcodes, RandomWordsDifferAndSeedsGiveTheirOwnSequences) {
    StoryBuilder story;
    Begin(story);
    // Seed 7 stores its eight words from RAM 0 on and seed 8 from 0x40 on. A range of 0 asks for a
    // full 32-bit word.
    for (const std::uint32_t seed : {7u, 8u}) {
        story.I(Op::setrandom, {C(seed)});
        for (std::uint32_t i = 0; i < 8; ++i)
            story.I(Op::random, {C(0), Ram(0x40 * (seed - 7) + 4 * i)});
    }
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    std::set<std::uint32_t> words;
    std::uint32_t ored = 0;
    for (std::uint32_t i = 0; i < 16; ++i) {
        // Maps 0 to 15 onto the two groups: i = 9 reads 0x44, the second word of seed 8.
        const std::uint32_t word = run.Ram((i / 8) * 0x40 + 4 * (i % 8));
        words.insert(word);
        ored |= word;
    }
    EXPECT_EQ(words.size(), 16u) << "16 draws of 32 bits, from two seeds, all differ";
    // Each of the top four bits must be set in at least one of the words. A generator giving 31 or
    // fewer bits would leave the highest one at 0.
    EXPECT_EQ(ored >> 28, 0xFu) << "the high bits come up too";
}

TEST(Opcodes, GestaltAnswers) {
    // The argument makes a difference for selector 4: it answers 1 for 0, 1 and 20 but 0 for 2. A
    // selector such as 0x1234 gets a 0 and no fault, so a story can ask about features freely.
    struct Case {
        std::uint32_t selector, argument, expected;
    } cases[] = {{0, 0, 0x00030100}, {1, 0, 0x900}, {2, 0, 1}, {3, 0, 1},     {4, 20, 1},
                 {4, 1, 1},          {4, 0, 1},     {4, 2, 0}, {5, 0, 1},     {6, 0, 1},
                 {7, 0, 1},          {8, 0, 0},     {9, 0, 0}, {0x1234, 0, 0}};
    for (const Case& c : cases) {
        StoryBuilder story;
        Begin(story);
        story.I(Op::gestalt, {C4(c.selector), C(c.argument), Ram(0)});
        story.I(Op::return_, {C(0)});
        Harness run(story);
        ASSERT_EQ(run.Fault(), "");
        EXPECT_EQ(run.Ram(0), c.expected) << c.selector << " " << c.argument;
    }
}

TEST(Opcodes, GlkPopsItsArgumentsAndAnswersZero) {
    StoryBuilder story;
    Begin(story);
    story.I(Op::copy, {C(1), Sp()});
    story.I(Op::copy, {C(2), Sp()});
    story.I(Op::copy, {C(3), Sp()});
    // The second operand is the number of arguments to pop, here the 3 and the 2. The 1 pushed
    // first must remain, which the count and the pop after it show.
    story.I(Op::glk, {C(0x40), C(2), Ram(0)});
    story.I(Op::stkcount, {Ram(4)});
    story.I(Op::copy, {Sp(), Ram(8)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 0u);
    EXPECT_EQ(run.Ram(4), 1u);
    EXPECT_EQ(run.Ram(8), 1u);
}

TEST(Opcodes, MakerCallCaseMappingAndFaults) {
    // Selector 3 maps to lower case and 4 to upper case. 0xD7 and 0xF7 are the multiplication and
    // division signs, which sit among the Latin-1 letters but have no case. The capitals of 0xFF
    // and 0xB5 lie outside Latin-1, at 0x178 and 0x39C, and 0xDF has no single-character capital
    // here, so it stays. Inputs from 0x100 on come back unchanged.
    struct Case {
        std::uint32_t selector, argument, expected;
    } cases[] = {{3, 0x41, 0x61},   {3, 0xC9, 0xE9},  {3, 0xD7, 0xD7},  {3, 0x100, 0x100},
                 {4, 0x61, 0x41},   {4, 0xFF, 0x178}, {4, 0xB5, 0x39C}, {4, 0xF7, 0xF7},
                 {4, 0x100, 0x100}, {4, 0xDF, 0xDF},  {8, 13, 0},       {8, 1012, 0}};
    for (const Case& c : cases) {
        StoryBuilder story;
        Begin(story);
        story.I(Op::lumocall, {C(c.selector), C4(c.argument), C(0), Ram(0)});
        story.I(Op::return_, {C(0)});
        Harness run(story);
        ASSERT_EQ(run.Fault(), "");
        EXPECT_EQ(run.Ram(0), c.expected) << c.selector << " " << c.argument;
    }
    StoryBuilder story;
    Begin(story);
    // An unknown selector stops the story with a fault, so no return instruction is needed after
    // it.
    story.I(Op::lumocall, {C(9), C(0), C(0), Discard()});
    Harness run(story);
    EXPECT_EQ(run.Fault(), "Unrecognized LumoVM system call #9");
}

TEST(Opcodes, MemorySizeChanges) {
    StoryBuilder story;
    Begin(story);
    // The size is rounded up to a multiple of 0x100, so 0x1001 becomes 0x1100. The opcode stores 0
    // for success and 1 for a refusal, and a refusal leaves the size as it was.
    story.I(Op::setmemsize, {C4(0x1001), Ram(0)});
    story.I(Op::getmemsize, {Ram(4)});
    story.I(Op::setmemsize, {C4(0x800), Ram(8)}); // below the initial size: refused
    story.I(Op::getmemsize, {Ram(12)});
    // Shrinking is allowed down to the initial size of 0x1000.
    story.I(Op::setmemsize, {C4(0x1000), Ram(16)});
    story.I(Op::getmemsize, {Ram(20)});
    story.I(Op::quit);
    story.I(Op::copy, {C(1), Ram(24)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 0u);
    EXPECT_EQ(run.Ram(4), 0x1100u);
    EXPECT_EQ(run.Ram(8), 1u);
    EXPECT_EQ(run.Ram(12), 0x1100u);
    EXPECT_EQ(run.Ram(16), 0u);
    EXPECT_EQ(run.Ram(20), 0x1000u);
    EXPECT_EQ(run.Ram(24), 0u); // quit ended the run
}

// The table as the story format defines it: number, name, loaded and stored operands, rule.
TEST(Opcodes, OpcodeTableHasEveryOpcodeOnce) {
    using R = OpcodeRule;
    // Operand counts include branch offsets among the loaded ones, so jz has 2 and jeq has 3.
    // Opcodes with the DelayedStore rule list 0 stored operands even though callf, for one, is
    // written with a destination in these stories: the rule stands for it. An opcode added to the
    // engine needs a row here, at the same position as in the engine's table.
    const OpcodeAttribute expected[] = {
        {0x00, "nop", 0, 0, R::None},
        {0x10, "add", 2, 1, R::None},
        {0x11, "sub", 2, 1, R::None},
        {0x12, "mul", 2, 1, R::None},
        {0x13, "div", 2, 1, R::None},
        {0x14, "mod", 2, 1, R::None},
        {0x15, "neg", 1, 1, R::None},
        {0x18, "bitand", 2, 1, R::None},
        {0x19, "bitor", 2, 1, R::None},
        {0x1A, "bitxor", 2, 1, R::None},
        {0x1B, "bitnot", 1, 1, R::None},
        {0x1C, "shiftl", 2, 1, R::None},
        {0x1D, "sshiftr", 2, 1, R::None},
        {0x1E, "ushiftr", 2, 1, R::None},
        {0x20, "jump", 1, 0, R::None},
        {0x22, "jz", 2, 0, R::None},
        {0x23, "jnz", 2, 0, R::None},
        {0x24, "jeq", 3, 0, R::None},
        {0x25, "jne", 3, 0, R::None},
        {0x26, "jlt", 3, 0, R::None},
        {0x27, "jge", 3, 0, R::None},
        {0x28, "jgt", 3, 0, R::None},
        {0x29, "jle", 3, 0, R::None},
        {0x2A, "jltu", 3, 0, R::None},
        {0x2B, "jgeu", 3, 0, R::None},
        {0x2C, "jgtu", 3, 0, R::None},
        {0x2D, "jleu", 3, 0, R::None},
        {0x30, "call", 2, 0, R::DelayedStore},
        {0x31, "return", 1, 0, R::None},
        {0x32, "catch", 0, 0, R::Catch},
        {0x33, "throw", 2, 0, R::None},
        {0x34, "tailcall", 2, 0, R::None},
        {0x40, "copy", 1, 1, R::None},
        {0x41, "copys", 1, 1, R::Indirect16Bit},
        {0x42, "copyb", 1, 1, R::Indirect8Bit},
        {0x44, "sexs", 1, 1, R::None},
        {0x45, "sexb", 1, 1, R::None},
        {0x48, "aload", 2, 1, R::None},
        {0x49, "aloads", 2, 1, R::None},
        {0x4A, "aloadb", 2, 1, R::None},
        {0x4B, "aloadbit", 2, 1, R::None},
        {0x4C, "astore", 3, 0, R::None},
        {0x4D, "astores", 3, 0, R::None},
        {0x4E, "astoreb", 3, 0, R::None},
        {0x4F, "astorebit", 3, 0, R::None},
        {0x50, "stkcount", 0, 1, R::None},
        {0x51, "stkpeek", 1, 1, R::None},
        {0x52, "stkswap", 0, 0, R::None},
        {0x53, "stkroll", 2, 0, R::None},
        {0x54, "stkcopy", 1, 0, R::None},
        {0x70, "streamchar", 1, 0, R::None},
        {0x71, "streamnum", 1, 0, R::None},
        {0x72, "streamstr", 1, 0, R::None},
        {0x73, "streamunichar", 1, 0, R::None},
        {0x100, "gestalt", 2, 1, R::None},
        {0x101, "debugtrap", 1, 0, R::None},
        {0x102, "getmemsize", 0, 1, R::None},
        {0x103, "setmemsize", 1, 1, R::None},
        {0x104, "jumpabs", 1, 0, R::None},
        {0x110, "random", 1, 1, R::None},
        {0x111, "setrandom", 1, 0, R::None},
        {0x120, "quit", 0, 0, R::None},
        {0x121, "verify", 0, 1, R::None},
        {0x122, "restart", 0, 0, R::None},
        {0x123, "save", 1, 0, R::DelayedStore},
        {0x124, "restore", 1, 0, R::DelayedStore},
        {0x125, "saveundo", 0, 0, R::DelayedStore},
        {0x126, "restoreundo", 0, 0, R::DelayedStore},
        {0x127, "protect", 2, 0, R::None},
        {0x130, "glk", 2, 1, R::None},
        {0x140, "getstringtbl", 0, 1, R::None},
        {0x141, "setstringtbl", 1, 0, R::None},
        {0x148, "getiosys", 0, 2, R::None},
        {0x149, "setiosys", 2, 0, R::None},
        {0x150, "linearsearch", 7, 1, R::None},
        {0x151, "binarysearch", 7, 1, R::None},
        {0x152, "linkedsearch", 6, 1, R::None},
        {0x160, "callf", 1, 0, R::DelayedStore},
        {0x161, "callfi", 2, 0, R::DelayedStore},
        {0x162, "callfii", 3, 0, R::DelayedStore},
        {0x163, "callfiii", 4, 0, R::DelayedStore},
        {0x170, "mzero", 2, 0, R::None},
        {0x171, "mcopy", 3, 0, R::None},
        {0x178, "malloc", 1, 1, R::None},
        {0x179, "mfree", 1, 0, R::None},
        {0x1000, "lumocall", 3, 1, R::None},
    };
    const auto& table = Engine::OpcodeTable();
    // This has to be fatal: with a longer table, the loop below would read past the end of the
    // expected rows.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const OpcodeAttribute& e = expected[i];
        EXPECT_EQ(table[i].Number, e.Number) << e.Name;
        EXPECT_STREQ(table[i].Name, e.Name);
        EXPECT_EQ(table[i].LoadArgs, e.LoadArgs) << e.Name;
        EXPECT_EQ(table[i].StoreArgs, e.StoreArgs) << e.Name;
        EXPECT_EQ(table[i].Rule, e.Rule) << e.Name;
    }
}

} // namespace
