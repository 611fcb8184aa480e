/*
 * Runs a toolkit host on a headless backend with a platform text chosen by the test, so that code
 * which depends on the browser's system can be tried with different answers.
 */
#pragma once

#include "toolkit/core/Host.h"
#include "toolkit/headless/HeadlessBackend.h"

#include <string>

namespace Morvanel::UI::Current {

// A headless user-interface host whose browser reports the given platform text.
class PlatformHost {
public:
    explicit PlatformHost(std::string platformText) : backend(std::move(platformText)), host(backend) {}

    class Backend final : public toolkit::headless::HeadlessBackend {
    public:
        explicit Backend(std::string text) : text_(std::move(text)) {}
        std::string PlatformText() const override {
            ++Reads;
            return text_;
        }
        // Mutable because PlatformText is const but still has to count its calls.
        mutable int Reads = 0;

    private:
        std::string text_;
    };

    // Must stay declared before host, which is constructed from it.
    Backend backend;
    toolkit::Host host;
};

} // namespace Morvanel::UI::Current
