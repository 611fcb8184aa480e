#include "EngineHarness.h"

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
        args.Line = std::u16string(2, u'x');
    };
    run.engine->KeyWantedAsync = [](Engine&, KeyWantedEventArgs&) {
        FAIL() << "a nested call asked the host";
    };
    run.engine->SetOutputFilterEnabled(false);
    ASSERT_EQ(run.Run(), EngineRequest::LineWanted);
    const std::uint32_t sp = run.engine->StackPointer(), fp = run.engine->FramePointer(),
                        pc = run.engine->ProgramCounter();

    EXPECT_EQ(run.engine->NestedCall(s.add, 40, 2), 42u);
    EXPECT_EQ(run.engine->NestedCall(s.printer), 3u);
    // Requests inside a nested call are refused at once: no line (length 0), key 0.
    run.engine->Image().WriteInt32(run.ramStart + 0x20, 9);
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

} // namespace
