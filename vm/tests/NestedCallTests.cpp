/*
 * Runs story functions nested inside a story that is already under way, called by native code or
 * by the engine's own error reports. NestedCall runs a function to its return and answers its
 * value; stack pointer, frame pointer and program counter must be the same afterwards, so that
 * Resume continues the outer code. Requests for input inside such a call are refused without
 * asking the host, a throw that would leave it is a fault, and the depth of nesting is bounded.
 * Printed letters trace which code ran and in what order.
 */
#include "EngineHarness.h"
#include "NestingStories.h"

#include <gtest/gtest.h>

using namespace Morvanel::VM;
using namespace VmTest;

namespace {

// A story waiting for a line, with functions a native caller can run in between.
struct NestedStory {
    std::uint32_t add = 0, reader = 0, thrower = 0, printer = 0;
    std::vector<std::uint8_t> image;
};

NestedStory MakeNestedStory() {
    NestedStory s;
    StoryBuilder story;
    s.add = story.Locals(2);
    story.I(Op::add, {Local(0), Local(4), Sp()});
    story.I(Op::return_, {Sp()});
    s.reader = story.Locals(0);
    story.I(Op::lumocall, {C(1), C4(story.ramStart + 0x100), C(16), Discard()});
    story.I(Op::lumocall, {C(7), C(0), C(0), Ram(0x20)});
    story.I(Op::return_, {C(5)});
    s.thrower = story.Locals(1);
    story.I(Op::throw_, {C(1), Local(0)});
    s.printer = story.Locals(0);
    story.I(Op::streamchar, {C('n')});
    story.I(Op::return_, {C(3)});
    Begin(story, 1);
    UseChannels(story);
    const int next = story.NewLabel();
    // The catch itself and a throw to its token both continue at the next instruction. What
    // matters is the token left at RAM 0x30, which a nested function can be given to throw to.
    story.I(Op::catch_, {Ram(0x30), story.To(next)});
    story.Bind(next);
    story.I(Op::copy, {C(77), Sp()});
    story.I(Op::lumocall, {C(1), C4(story.ramStart + 0x200), C(16), Discard()});
    story.I(Op::copy, {Sp(), Ram(0)}); // the value pushed before the line request is still there
    story.I(Op::streamchar, {C('e')});
    story.I(Op::return_, {C(0)});
    s.image = story.Build();
    return s;
}

TEST(NestedCalls, RunToTheirEndAndLeaveTheMachineAsItWas) {
    const NestedStory s = MakeNestedStory();
    Harness run(s.image);
    run.engine->LineWantedAsync = [](Engine&, LineWantedEventArgs& args) {
        // Two characters, so the outer request shows as length 2 at 0x200, apart from the reader's
        // buffer at 0x100.
        args.Line = std::u16string(2, u'x');
    };
    run.engine->KeyWantedAsync = [](Engine&, KeyWantedEventArgs&) {
        FAIL() << "a nested call asked the host";
    };
    run.engine->SetOutputFilterEnabled(false);
    ASSERT_EQ(run.Run(), EngineRequest::LineWanted);
    // Taken during the pause. The arguments, results and refused requests of the three calls below
    // must leave no trace in them.
    const std::uint32_t sp = run.engine->StackPointer(), fp = run.engine->FramePointer(),
                        pc = run.engine->ProgramCounter();

    EXPECT_EQ(run.engine->NestedCall(s.add, 40, 2), 42u);
    EXPECT_EQ(run.engine->NestedCall(s.printer), 3u);
    // Requests inside a nested call are refused at once: no line (length 0), key 0.
    run.engine->Image().WriteInt32(run.ramStart + 0x20, 9);
    // The 9 just written must become 0, which shows that a refused key request still stores its
    // result.
    EXPECT_EQ(run.engine->NestedCall(s.reader), 5u);
    EXPECT_EQ(run.Ram(0x100), 0u);
    EXPECT_EQ(run.Ram(0x20), 0u);
    EXPECT_EQ(run.engine->StackPointer(), sp);
    EXPECT_EQ(run.engine->FramePointer(), fp);
    EXPECT_EQ(run.engine->ProgramCounter(), pc);

    EXPECT_EQ(run.Resume(), EngineRequest::Ended);
    EXPECT_EQ(run.Ram(0), 77u);
    EXPECT_EQ(run.Ram(0x200), 2u);
    EXPECT_EQ(run.text, "ne");
}

TEST(NestedCalls, ThrowingOutOfANestedCallFails) {
    const NestedStory s = MakeNestedStory();
    Harness run(s.image);
    run.engine->LineWantedAsync = [](Engine&, LineWantedEventArgs&) {};
    ASSERT_EQ(run.Run(), EngineRequest::LineWanted);
    // The token belongs to the waiting outer code; throwing to it from inside would abandon the
    // native call that is still running.
    const std::uint32_t token = run.Ram(0x30);
    try {
        run.engine->NestedCall(s.thrower, token);
        FAIL() << "no fault";
    } catch (const VMException& e) {
        EXPECT_STREQ(e.what(), "Invalid catch token");
    }
}

TEST(NestedCalls, AnInvalidFunctionFails) {
    const NestedStory s = MakeNestedStory();
    Harness run(s.image);
    run.engine->LineWantedAsync = [](Engine&, LineWantedEventArgs&) {};
    ASSERT_EQ(run.Run(), EngineRequest::LineWanted);
    EXPECT_THROW(run.engine->NestedCall(0), VMException);
}

TEST(NestedCalls, AnErrorRoutineThatIsTheFailingVeneerRoutineRunsAsTheStorysFunction) {
    Harness run(ErrorReportStory(0x800, CpTabSlot, nullptr));
    run.engine->SetOutputFilterEnabled(false);
    EXPECT_EQ(run.Fault(), "");
    EXPECT_EQ(run.text, "bda");
}

TEST(NestedCalls, ErrorReportsThatFailAgainEndTheRunAtAFixedDepth) {
    for (const std::uint32_t stackSize : {0x10000u, 0x100000u}) {
        Harness run(ErrorReportStory(stackSize, CpTabSlot, FailsAgain));
        run.engine->SetOutputFilterEnabled(false);
        EXPECT_EQ(run.Fault(), "Nested calls too deep") << stackSize;
        // One "e" for each level. The count is the same for both stack sizes, so the nesting bound
        // stops the run and not the stack.
        EXPECT_EQ(run.text, "b" + std::string(Engine::MAX_NESTING_DEPTH, 'e')) << stackSize;
        EXPECT_THROW(run.Resume(), std::logic_error);
    }
}

TEST(NestedCalls, AThrowInsideANestedCallToAStubLeadingOutOfItIsRefused) {
    // The start's catch stub, copied by the error routine onto its own stack and thrown to: the outer
    // code would run on inside the nested loop.
    StoryBuilder story;
    const std::uint32_t routine = story.Locals(0);
    story.I(Op::return_, {C(0)});
    const std::uint32_t errorAt = 0x400;
    Begin(story);
    UseChannels(story);
    RegisterVeneer(story, CpTabSlot, routine);
    // Registered before the routine is written. It is placed at 0x400 below, so the start function
    // must end before that address.
    RegisterVeneer(story, ErrorSlot, errorAt);
    story.I(Op::streamchar, {C('b')});
    const int caught = story.NewLabel();
    story.I(Op::catch_, {Ram(0x30), story.To(caught)});
    story.Bind(caught);
    // The stub built below names this address, so a throw that was obeyed would print a second
    // "o".
    const std::uint32_t resumeAt = story.Here();
    story.I(Op::streamchar, {C('o')});
    story.I(Op::callfii, {C4(routine), C(5), C(7), Discard()});
    story.I(Op::return_, {C(0)});
    story.Org(errorAt);
    story.Locals(4);
    story.I(Op::streamchar, {C('e')});
    const int next = story.NewLabel();
    story.I(Op::catch_, {Local(12), story.To(next)});
    story.Bind(next);
    // The four words of a call stub: kind of destination, its address, program counter and frame
    // pointer, 0 being the start function's frame. They take 16 bytes, so the routine's own token
    // plus 16 points just past the copy, as a real token would.
    for (const std::uint32_t word : {Engine::GLULX_STUB_STORE_MEM, story.ramStart + 0x30, resumeAt, 0u})
        story.I(Op::copy, {C4(word), Sp()});
    story.I(Op::add, {Local(12), C(16), Local(12)});
    story.I(Op::throw_, {C(9), Local(12)});
    Harness run(story);
    run.engine->SetOutputFilterEnabled(false);
    EXPECT_EQ(run.Fault(), "Invalid catch token");
    EXPECT_EQ(run.text, "boe");
}

TEST(NestedCalls, AfterTheStoryQuitsNoErrorRoutineRuns) {
    // RV__Pr of a non-object reports twice (no property table, then no property); the first report quits.
    const auto quits = [](StoryBuilder& story, std::uint32_t) {
        story.Locals(3);
        story.I(Op::streamchar, {C('q')});
        story.I(Op::quit);
        story.I(Op::return_, {C(0)});
    };
    Harness run(ErrorReportStory(0x800, RvPrSlot, quits));
    run.engine->SetOutputFilterEnabled(false);
    EXPECT_EQ(run.Fault(), "");
    EXPECT_EQ(run.text, "bq");
    // Once the story has quit, a nested call runs nothing and answers 0. The second report printed
    // no second "q" either.
    EXPECT_EQ(run.engine->NestedCall(0x400, 1, 2, 3), 0u);
    EXPECT_EQ(run.text, "bq");
}

} // namespace
