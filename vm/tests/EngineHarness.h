#pragma once

// Runs a test story on the engine and collects what it prints.

#include "Engine.h"
#include "StoryBuilder.h"

#include <memory>
#include <string>

namespace VmTest {

inline std::string Narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t ch : text)
        out += ch < 0x80 ? static_cast<char>(ch) : '?';
    return out;
}

struct Harness {
    std::unique_ptr<Morvanel::VM::Engine> engine;
    std::string text; // every channel's text in delivery order
    int deliveries = 0;
    std::uint32_t ramStart = 0;

    explicit Harness(const std::vector<std::uint8_t>& image) {
        engine = std::make_unique<Morvanel::VM::Engine>(image);
        ramStart = engine->Image().RamStart();
        engine->OutputReady = [this](Morvanel::VM::Engine&, const Morvanel::VM::OutputReadyEventArgs& e) {
            ++deliveries;
            for (const auto& [channel, value] : e.Package)
                text += Narrow(value);
        };
    }
    explicit Harness(StoryBuilder& story) : Harness(story.Build()) {}

    Morvanel::VM::EngineRequest Run() { return engine->Run(); }
    Morvanel::VM::EngineRequest Resume() { return engine->Resume(); }
    // Runs to the end and answers the fault's message, or "" when the run ended normally.
    std::string Fault() {
        try {
            engine->Run();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    std::uint32_t Ram(std::uint32_t offset) const { return engine->Image().ReadInt32(ramStart + offset); }
    std::uint8_t RamByte(std::uint32_t offset) const { return engine->Image().ReadByte(ramStart + offset); }
};

// Starts a story whose start function is a 0xC1 function with `locals` 4-byte locals; the body follows.
inline StoryBuilder& Begin(StoryBuilder& story, int locals = 0) {
    story.startFunc = story.Locals(locals);
    return story;
}

// Selects the channel output system and channel Main, for tests that print.
inline void UseChannels(StoryBuilder& story) {
    story.I(Op::setiosys, {C(20), C(0)});
}

} // namespace VmTest
