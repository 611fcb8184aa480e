/*
 * Hands each step to the queue of the current Host.
 */
#include "Dispatcher.h"

#include "Host.h"

namespace toolkit {

void Dispatcher::BeginInvoke(std::function<void()> step) {
    Host::Current().BeginInvoke(std::move(step));
}

} // namespace toolkit
