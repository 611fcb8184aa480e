#pragma once

// An instruction budget for the fuzz build only, so a story that never stops (a jump to itself) ends
// with a fault instead of hanging the fuzzer. The normal build defines nothing and pays nothing.
#ifdef VELLAMORE_FUZZ_BUDGET
#include "VMException.h"

#include <cstdint>

namespace Morvanel::VM::FuzzBudget {

// Instructions left before the run is ended; the fuzz target sets it before each run.
inline thread_local std::uint64_t Remaining = 0;

inline void Spend() {
    if (Remaining == 0) throw VMException("Fuzz budget used up");
    --Remaining;
}

} // namespace Morvanel::VM::FuzzBudget

#define VELLAMORE_FUZZ_SPEND() ::Morvanel::VM::FuzzBudget::Spend()
#else
#define VELLAMORE_FUZZ_SPEND() ((void)0)
#endif
