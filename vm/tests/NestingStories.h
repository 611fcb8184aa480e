#pragma once

// Stories whose veneer error reports nest, for the engine's tests natively and in WebAssembly.
#include "EngineHarness.h"

#include <vector>

namespace VmTest {

// Veneer slots the stories below register.
constexpr std::uint32_t CpTabSlot = 2;
constexpr std::uint32_t RvPrSlot = 8;
constexpr std::uint32_t ErrorSlot = 1005;

inline void RegisterVeneer(StoryBuilder& story, std::uint32_t slot, std::uint32_t address) {
    story.I(Op::lumocall, {C(8), C4(slot), C4(address), Discard()});
}

using ErrorRoutineBuilder = void (*)(StoryBuilder&, std::uint32_t routine);

// A story whose error routine is reached through the veneer: the start prints "b", calls a routine
// registered in `slot` with 5 (no object) and 7, prints "a" and ends. The error routine is built by
// `errorRoutine`; without one, the registered routine's own story function (printing "d") is registered
// as the error routine too.
inline std::vector<std::uint8_t> ErrorReportStory(std::uint32_t stackSize, std::uint32_t slot,
                                                  ErrorRoutineBuilder errorRoutine) {
    StoryBuilder story;
    story.stackSize = stackSize;
    const std::uint32_t routine = story.Locals(0);
    story.I(Op::streamchar, {C('d')});
    story.I(Op::return_, {C(7)});
    const std::uint32_t errorAt = 0x400;
    Begin(story);
    UseChannels(story);
    RegisterVeneer(story, slot, routine);
    RegisterVeneer(story, ErrorSlot, errorRoutine != nullptr ? errorAt : routine);
    story.I(Op::streamchar, {C('b')});
    story.I(Op::callfii, {C4(routine), C(5), C(7), Discard()});
    story.I(Op::streamchar, {C('a')});
    story.I(Op::return_, {C(0)});
    story.Org(errorAt);
    if (errorRoutine != nullptr) errorRoutine(story, routine);
    return story.Build();
}

// An error routine that prints "e" and fails the same check again, each report one level deeper.
inline void FailsAgain(StoryBuilder& story, std::uint32_t routine) {
    story.Locals(3);
    story.I(Op::streamchar, {C('e')});
    story.I(Op::callfii, {C4(routine), C(5), C(7), Discard()});
    story.I(Op::return_, {C(0)});
}

} // namespace VmTest
