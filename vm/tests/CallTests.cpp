/*
 * Assembles small stories and runs them on the engine to pin down how calls lay out frames, pass
 * arguments, deliver results and unwind. Callees are written before the start function, so their
 * addresses are known when it calls them. The stories leave what they observe in RAM words, which
 * the tests read after the run, and a word still 0 can show that an instruction was not reached.
 * The last tests push call stubs and frames as plain values and throw into them, so their tokens
 * are byte offsets counted up from the 12-byte start frame.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

using namespace Morvanel::VM;
using namespace VmTest;

namespace {

TEST(Calls, LocalsFormatsLayOutAndTruncateArguments) {
    StoryBuilder story;
    // One byte at 0, three bytes of padding, words at 4 and 8, then a short at 12 that ends at 14;
    // the frame pads the locals to 16.
    const std::uint32_t f = story.Function(0xC1, {{1, 1}, {4, 2}, {2, 1}});
    story.I(Op::copyb, {Local(0), Ram(0)});
    story.I(Op::copy, {Local(4), Ram(4)});
    story.I(Op::copy, {Local(8), Ram(8)});
    story.I(Op::copys, {Local(12), Ram(12)});
    story.I(Op::copy, {Local(12), Ram(16)}); // the 2 zero bytes after the locals are still in the frame
    story.I(Op::return_, {C(0)});
    Begin(story);
    story.I(Op::callfiii, {C4(f), C(300), C(5), C(6), Discard()});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    // 300 is 0x12C, and a one-byte local keeps only the low byte, 0x2C = 44.
    EXPECT_EQ(run.RamByte(0), 44);
    EXPECT_EQ(run.Ram(4), 5u);
    EXPECT_EQ(run.Ram(8), 6u);
    // Three arguments fill the first three locals, so the short gets none and stays zero.
    EXPECT_EQ(run.engine->Image().ReadInt16(run.ramStart + 12), 0u);
    EXPECT_EQ(run.Ram(16), 0u);
}

TEST(Calls, LocalsBeyondTheFrameFault) {
    StoryBuilder story;
    const std::uint32_t f = story.Function(0xC1, {{1, 1}, {4, 2}, {2, 1}});
    // A word at 14 would take bytes 14 to 17, two past the padded end of the locals at 16.
    story.I(Op::copy, {Local(14), Ram(0)});
    story.I(Op::return_, {C(0)});
    Begin(story);
    story.I(Op::callf, {C4(f), Discard()});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    EXPECT_EQ(run.Fault(), "Reading outside local storage bounds");
}

TEST(Calls, ExtraArgumentsAreDroppedAndMissingOnesZero) {
    StoryBuilder story;
    const std::uint32_t f = story.Locals(2);
    story.I(Op::copy, {Local(0), Ram(0)});
    story.I(Op::copy, {Local(4), Ram(4)});
    story.I(Op::return_, {C(0)});
    const std::uint32_t g = story.Locals(2);
    story.I(Op::copy, {Local(0), Ram(8)});
    story.I(Op::copy, {Local(4), Ram(12)});
    story.I(Op::return_, {C(0)});
    Begin(story);
    story.I(Op::callfiii, {C4(f), C(1), C(2), C(3), Discard()});
    // Puts a nonzero value where g stores its second local, so the 0 expected there must come from
    // g and not from untouched RAM.
    story.I(Op::copy, {C(99), Ram(12)});
    story.I(Op::callfi, {C4(g), C(7), Discard()});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 1u);
    EXPECT_EQ(run.Ram(4), 2u);
    EXPECT_EQ(run.Ram(8), 7u);
    EXPECT_EQ(run.Ram(12), 0u);
}

TEST(Calls, StackArgumentFunctionsSeeCountThenArguments) {
    StoryBuilder story;
    const std::uint32_t f = story.Function(0xC0);
    // The count has to be taken before the copies below pop anything: two arguments and the count
    // word on top of them make 3.
    story.I(Op::stkcount, {Ram(12)});
    story.I(Op::copy, {Sp(), Ram(0)});
    story.I(Op::copy, {Sp(), Ram(4)});
    story.I(Op::copy, {Sp(), Ram(8)});
    story.I(Op::return_, {C(0)});
    const std::uint32_t g = story.Function(0xC0);
    // Even without arguments the count word is pushed, so the stack holds one value and that value
    // is 0.
    story.I(Op::stkcount, {Ram(16)});
    story.I(Op::copy, {Sp(), Ram(20)});
    story.I(Op::return_, {C(0)});
    Begin(story);
    story.I(Op::callfii, {C4(f), C(7), C(9), Discard()});
    story.I(Op::callf, {C4(g), Discard()});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 2u);
    EXPECT_EQ(run.Ram(4), 7u);
    EXPECT_EQ(run.Ram(8), 9u);
    EXPECT_EQ(run.Ram(12), 3u);
    EXPECT_EQ(run.Ram(16), 1u);
    EXPECT_EQ(run.Ram(20), 0u);
}

TEST(Calls, CallPopsItsArgumentsTopFirst) {
    StoryBuilder story;
    const std::uint32_t f = story.Locals(2);
    story.I(Op::copy, {Local(0), Ram(0)});
    story.I(Op::copy, {Local(4), Ram(4)});
    story.I(Op::return_, {C(0)});
    Begin(story);
    story.I(Op::copy, {C(5), Sp()});
    story.I(Op::copy, {C(6), Sp()});
    // Pops 6 first and makes it the first argument, so the values reach the callee in the reverse
    // of the order they were pushed.
    story.I(Op::call, {C4(f), C(2), Discard()});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 6u);
    EXPECT_EQ(run.Ram(4), 5u);
}

TEST(Calls, ResultsGoToTheCallersDestination) {
    StoryBuilder story;
    const std::uint32_t f = story.Locals(2);
    // Writes to the same offset that the caller names as its destination. The 42 read back later
    // shows that the result is stored in the caller's frame, after the callee's frame is gone.
    story.I(Op::copy, {C(1), Local(4)});
    story.I(Op::return_, {C(42)});
    Begin(story, 2);
    story.I(Op::callf, {C4(f), Local(4)});
    story.I(Op::copy, {Local(4), Ram(0)});
    story.I(Op::callf, {C4(f), Sp()});
    story.I(Op::copy, {Sp(), Ram(4)});
    story.I(Op::callf, {C4(f), Ram(8)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 42u);
    EXPECT_EQ(run.Ram(4), 42u);
    EXPECT_EQ(run.Ram(8), 42u);
}

TEST(Calls, CatchAndThrowAcrossFrames) {
    StoryBuilder story;
    const std::uint32_t h = story.Locals(1);
    story.I(Op::throw_, {C(5), Local(0)});
    const std::uint32_t g = story.Locals(1);
    story.I(Op::callfi, {C4(h), Local(0), Discard()});
    story.I(Op::return_, {C(0)});
    Begin(story, 2);
    const int call = story.NewLabel();
    // Stores the token in Local(0) and branches to the call. A later throw to that token puts the
    // thrown value in the same local and continues at the next instruction, so the lines up to the
    // return run only after the throw.
    story.I(Op::catch_, {Local(0), story.To(call)});
    story.I(Op::copy, {Local(0), Ram(0)});
    // The throw removes the frames of h and g and also the catch stub, which leaves the start
    // function's value stack empty.
    story.I(Op::stkcount, {Ram(4)});
    story.I(Op::return_, {C(0)});
    story.Bind(call);
    story.I(Op::copy, {Local(0), Ram(8)});
    story.I(Op::callfi, {C4(g), Local(0), Discard()});
    story.I(Op::copy, {C(1), Ram(12)}); // never reached
    story.I(Op::return_, {C(1)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 5u);
    EXPECT_EQ(run.Ram(4), 0u);
    EXPECT_EQ(run.Ram(12), 0u);
    EXPECT_NE(run.Ram(8), 0u); // the token
}

TEST(Calls, ThrowToATokenAboveTheStackFails) {
    StoryBuilder story;
    Begin(story, 1);
    const int next = story.NewLabel();
    story.I(Op::catch_, {Local(0), story.To(next)});
    story.Bind(next);
    // Right after the catch the token equals the stack pointer, so adding 4 points one word past
    // the top of the stack.
    story.I(Op::add, {Local(0), C(4), Local(0)});
    story.I(Op::throw_, {C(5), Local(0)});
    Harness run(story);
    EXPECT_EQ(run.Fault(), "Invalid catch token");
}

TEST(Calls, TailCallReplacesTheFrame) {
    StoryBuilder story;
    const std::uint32_t f = story.Locals(0);
    story.I(Op::stkcount, {Ram(4)});
    story.I(Op::return_, {C(42)});
    const std::uint32_t g = story.Locals(0);
    // This value belongs to g's frame and goes with it when the tail call replaces that frame; the
    // callee then returns straight to g's caller, which stores 42.
    story.I(Op::copy, {C(3), Sp()});
    story.I(Op::tailcall, {C4(f), C(0)});
    Begin(story);
    story.I(Op::callf, {C4(g), Ram(0)});
    story.I(Op::tailcall, {C4(f), C(0)}); // at the top level the callee's return ends the run
    story.I(Op::copy, {C(1), Ram(8)});
    Harness run(story);
    ASSERT_EQ(run.Fault(), "");
    EXPECT_EQ(run.Ram(0), 42u);
    EXPECT_EQ(run.Ram(8), 0u);
}

TEST(Calls, ReturningFromTheStartFunctionEndsTheRun) {
    StoryBuilder story;
    Begin(story);
    story.I(Op::return_, {C(7)});
    story.I(Op::copy, {C(1), Ram(0)});
    Harness run(story);
    EXPECT_EQ(run.Run(), EngineRequest::Ended);
    EXPECT_EQ(run.Ram(0), 0u);
}

TEST(Calls, FaultsOfCalls) {
    struct Case {
        const char* name;
        std::uint8_t type;
        bool recurse;
        const char* message;
    } cases[] = {
        {"function type C2", 0xC2, false, "Invalid function type C2h"},
        {"endless recursion", 0xC1, true, "Stack overflow"},
    };
    for (const Case& c : cases) {
        StoryBuilder story;
        const std::uint32_t f = story.Function(c.type, {{4, 4}});
        // The function calls itself and never reaches its return. Type C1 therefore nests frames
        // until the stack is full, while type C2 is refused at the first call, before the body
        // runs.
        story.I(Op::callf, {C4(f), Discard()});
        story.I(Op::return_, {C(0)});
        Begin(story);
        story.I(Op::callf, {C4(f), Discard()});
        story.I(Op::return_, {C(0)});
        Harness run(story);
        EXPECT_EQ(run.Fault(), c.message) << c.name;
    }
}

TEST(Calls, CallWithTooFewValuesOnTheStackFails) {
    StoryBuilder story;
    const std::uint32_t f = story.Locals(0);
    story.I(Op::return_, {C(0)});
    Begin(story);
    story.I(Op::copy, {C(1), Sp()});
    // Asks for two arguments where the start function has pushed one; the words of its own frame
    // do not count as values.
    story.I(Op::call, {C4(f), C(2), Discard()});
    Harness run(story);
    EXPECT_EQ(run.Fault(), "Stack underflow");
}

} // namespace

namespace {

// A story that forges a call stub S on the start function's value stack (its frame is 12 bytes long, so
// S lies at 12), a frame of 8 bytes above it at 28 and a catch stub at 36 that leads into that frame;
// throwing to the token 52 makes the forged frame current, and its `return` resumes S.
std::vector<std::uint8_t> ForgedReturnStory(std::uint32_t stubType, std::uint32_t stubAddr) {
    StoryBuilder story;
    // Where S resumes: the stack opcodes, which read and write outside the stack if the stack pointer
    // ever lies below the frame.
    const std::uint32_t resumed = story.Here();
    story.I(Op::stkcount, {Ram(0)});
    // After S is popped the stack pointer is back at 12, the end of the start function's frame. No
    // values remain, so peeking at position 5 underflows and the copy to Ram(8) is not reached.
    story.I(Op::stkpeek, {C(5), Ram(4)});
    story.I(Op::stkroll, {C(8), C(1)});
    story.I(Op::stkcopy, {C(8)});
    story.I(Op::copy, {C(1), Ram(8)});
    story.I(Op::return_, {C(0)});
    const std::uint32_t returnAt = story.Here();
    story.I(Op::return_, {C(0)});
    Begin(story);
    // Each stub is four words, pushed from the bottom: type, address, program counter, frame
    // pointer. S fills 12 to 27, the frame's length and locals position fill 28 to 35, and the
    // catch stub fills 36 to 51, so the token is 52. Adding or dropping a word here moves the
    // token and the frame pointer 28.
    for (const std::uint32_t word : {stubType, stubAddr, resumed, 0u, // S, into the start function
                                     8u, 8u,                          // the forged frame
                                     0u, 0u, returnAt, 28u})          // the catch stub into it
        story.I(Op::copy, {C4(word), Sp()});
    story.I(Op::throw_, {C(0), C(52)});
    return story.Build();
}

TEST(Calls, ForgedCallStubsAreRefusedOrLeadIntoAValidFrame) {
    struct Case {
        const char* name;
        std::uint32_t type, addr;
        const char* fault;
    } cases[] = {
        {"type 11 resumed by a return", Engine::GLULX_STUB_RESUME_FUNC, 0,
         "String-terminator call stub at end of function call"},
        {"type 10 with bit number 200", Engine::GLULX_STUB_RESUME_HUFFSTR, 200,
         "Invalid bit number in compressed-string call stub"},
        // A stub that stores its result leads into the start function's frame, which it checks.
        {"type 0 into the start function", Engine::GLULX_STUB_STORE_NULL, 0, "Stack underflow"},
    };
    for (const Case& c : cases) {
        // The first two types are refused while the forged return takes S off the stack. A bit
        // number must lie within one byte, 0 to 7, which 200 does not.
        Harness run(ForgedReturnStory(c.type, c.addr));
        EXPECT_EQ(run.Fault(), c.fault) << c.name;
        // The machine stays as it was at the fault, with the stack pointer at or above its frame's end.
        EXPECT_GE(run.engine->StackPointer(), run.engine->FramePointer()) << c.name;
        EXPECT_EQ(run.Ram(8), 0u) << c.name;
    }
}

TEST(Calls, ThrowToAForgedStringTerminatorIsRefused) {
    StoryBuilder story;
    const std::uint32_t returnAt = story.Here();
    story.I(Op::return_, {C(0)});
    Begin(story);
    for (const std::uint32_t word : {Engine::GLULX_STUB_RESUME_FUNC, 0u, returnAt, 0u})
        story.I(Op::copy, {C4(word), Sp()});
    // The stub starts at 12 and takes 16 bytes, so its token is 28. Here the throw itself meets
    // the string terminator, with no function return in between.
    story.I(Op::throw_, {C(0), C(28)});
    Harness run(story);
    EXPECT_EQ(run.Fault(), "String-terminator call stub at end of function call");
}

TEST(Calls, ThrowToAForgedStringResumeStubResumesTheString) {
    // Under a C-string stub into "hi" lies the code stub the string ends into.
    StoryBuilder story;
    const std::uint32_t text = story.CString("hi");
    const std::uint32_t returnAt = story.Here();
    story.I(Op::streamchar, {C('!')});
    story.I(Op::return_, {C(0)});
    Begin(story);
    UseChannels(story);
    // The lower stub lies at 12 and the upper at 28, which gives the token 44. The throw takes the
    // upper one and prints from text + 1, just past the string's type byte. The string's closing
    // zero then takes the lower one, which resumes code at returnAt in the start frame and adds
    // the '!'.
    for (const std::uint32_t word :
         {Engine::GLULX_STUB_RESUME_FUNC, 0u, returnAt, 0u, Engine::GLULX_STUB_RESUME_CSTR, 0u, text + 1, 0u})
        story.I(Op::copy, {C4(word), Sp()});
    story.I(Op::throw_, {C(0), C(44)});
    Harness run(story);
    run.engine->SetOutputFilterEnabled(false);
    EXPECT_EQ(run.Fault(), "");
    EXPECT_EQ(run.text, "hi!");
}

} // namespace
