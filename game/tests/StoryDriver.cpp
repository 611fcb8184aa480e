#include "StoryDriver.h"

#include "Helpers/Text.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Vellamore::Tests {

using namespace Morvanel::VM;

std::string Turn::Text(OutputChannel channel) const {
    const auto it = Output.find(channel);
    return it == Output.end() ? std::string() : Morvanel::UI::Helpers::Text::Utf8(it->second);
}

std::vector<std::uint8_t> ReadStoryImage() {
    std::ifstream in(VELLAMORE_STORY_IMAGE, std::ios::binary);
    if (!in) throw std::runtime_error("no story image at " VELLAMORE_STORY_IMAGE);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

StoryDriver::StoryDriver(std::vector<std::uint8_t> image)
    : engine(std::make_unique<Engine>(std::move(image))) {
    engine->OutputReady = [this](Engine&, const OutputReadyEventArgs& args) {
        // Several deliveries between two answers (a save asks without one) are merged per channel.
        for (const auto& [channel, text] : args.Package)
            delivered[channel] += text;
    };
    engine->LineWantedAsync = [this](Engine&, LineWantedEventArgs& args) { lineRequest = &args; };
    engine->KeyWantedAsync = [this](Engine&, KeyWantedEventArgs& args) { keyRequest = &args; };
    engine->SaveRequestedAsync = [this](Engine&, SaveRestoreEventArgs& args) {
        saveStream = std::make_shared<MemoryStream>();
        args.Stream = saveStream;
    };
    engine->LoadRequestedAsync = [this](Engine&, SaveRestoreEventArgs& args) {
        if (!savedGame.empty()) args.Stream = std::make_shared<MemoryStream>(savedGame);
    };
}

Turn StoryDriver::Start() {
    return Continue(engine->Run());
}

Turn StoryDriver::Line(const std::string& line) {
    if (lineRequest == nullptr) throw std::logic_error("the story does not wait for a line");
    lineRequest->Line = std::u16string(line.begin(), line.end());
    lineRequest = nullptr;
    return Continue(engine->Resume());
}

Turn StoryDriver::Key(char key) {
    if (keyRequest == nullptr) throw std::logic_error("the story does not wait for a key");
    keyRequest->Char = static_cast<char16_t>(key);
    keyRequest = nullptr;
    return Continue(engine->Resume());
}

// Saves and restores are answered at once; the turn ends at the next line or key request.
Turn StoryDriver::Continue(EngineRequest request) {
    while (request == EngineRequest::SaveRequested || request == EngineRequest::LoadRequested) {
        request = engine->Resume();
        if (saveStream) {
            savedGame = saveStream->Bytes();
            saveStream.reset();
        }
    }
    Turn turn{std::move(delivered), request};
    delivered.clear();
    return turn;
}

} // namespace Vellamore::Tests
