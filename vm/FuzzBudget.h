#pragma once

// An instruction budget for the fuzz build only, so a story that never stops (a jump to itself) ends
// with a fault instead of hanging the fuzzer. The normal build defines nothing and pays nothing.
#ifdef VELLAMORE_FUZZ_BUDGET
#include "VMException.h"

#include <cstdint>

namespace Morvanel::VM::FuzzBudget {

// Instructions left before the run is ended; the fuzz target sets it before each run.
inline thread_local std::uint64_t Remaining = 0;

inline void Spend(std::uint64_t instructions = 1) {
    if (Remaining < instructions) throw VMException("Fuzz budget used up");
    Remaining -= instructions;
}

} // namespace Morvanel::VM::FuzzBudget

#define VELLAMORE_FUZZ_SPEND() ::Morvanel::VM::FuzzBudget::Spend()
// An operation that copies the whole memory (restart, save, restore) costs as much as this many
// instructions, so a story that loops on one still ends in time.
#define VELLAMORE_FUZZ_SPEND_MEMORY_COPY() ::Morvanel::VM::FuzzBudget::Spend(1000)
#else
#define VELLAMORE_FUZZ_SPEND() ((void)0)
#define VELLAMORE_FUZZ_SPEND_MEMORY_COPY() ((void)0)
#endif
