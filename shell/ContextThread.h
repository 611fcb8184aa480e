#pragma once
// Builds the application context on a thread of its own with an 8 MiB stack and hands it back.
#include "ApplicationContext.h"

#include <cstddef>
#include <optional>
#include <string>

namespace shell {

constexpr std::size_t ContextThreadStack = 8 * 1024 * 1024;

struct ContextThreadResult {
    std::optional<ApplicationContext> Context; // empty when building the context failed on the thread
    std::string StartError;                    // set when the thread could not be started
};

// The thread's body: the context, built from constants.
ApplicationContext RunContextThread();

// Starts the thread with the given stack reservation, waits for it without a time-out and returns its
// result; `body` is RunContextThread except in tests.
ContextThreadResult BuildOnContextThread(ApplicationContext (*body)() = RunContextThread,
                                         std::size_t stackSize = ContextThreadStack);

} // namespace shell
