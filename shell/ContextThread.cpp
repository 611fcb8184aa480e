/*
 * Runs a function on a new thread with a chosen stack size, waits for it and passes its context
 * back. The result keeps two failures apart: a thread that never started leaves an error text, a
 * body that threw leaves just an empty context.
 */
#include "ContextThread.h"

#include <cstring>
#include <pthread.h>

namespace shell {
namespace {

// Lives on the starter's stack, which is sound only because the starter joins the thread before
// returning.
struct ThreadJob {
    ApplicationContext (*Body)() = nullptr;
    std::optional<ApplicationContext> Context;
};

void* ThreadMain(void* argument) {
    auto* job = static_cast<ThreadJob*>(argument);
    // An exception leaving the thread's main function would end the process.
    try {
        job->Context = job->Body();
    } catch (...) {
        job->Context.reset();
    }
    return nullptr;
}

} // namespace

ApplicationContext RunContextThread() {
    return BuildApplicationContext();
}

ContextThreadResult BuildOnContextThread(ApplicationContext (*body)(), std::size_t stackSize) {
    ThreadJob job{body, std::nullopt};
    ContextThreadResult result;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The pthread calls return their error code instead of setting errno. A stack size the system
    // rejects skips the thread's creation.
    int error = pthread_attr_setstacksize(&attributes, stackSize);
    pthread_t thread{};
    if (error == 0) error = pthread_create(&thread, &attributes, ThreadMain, &job);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        result.StartError = std::strerror(error);
        return result;
    }
    // Linux allows at most 15 characters here.
    pthread_setname_np(thread, "app-context");
    pthread_join(thread, nullptr);
    result.Context = std::move(job.Context);
    return result;
}

} // namespace shell
