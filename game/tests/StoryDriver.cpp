/*
 * Runs the story engine one exchange at a time for the tests. The engine's hooks collect output
 * and remember what is being asked for; Line and Key fill in the answer and resume the engine, and
 * Continue runs on to the next stop that needs the caller. Start must come first, and each answer
 * must match the pending request, or a logic_error is thrown.
 */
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
    : engine_(std::make_unique<Engine>(std::move(image))) {
    // The hooks capture this, so a driver has to stay where it was constructed.
    engine_->OutputReady = [this](Engine&, const OutputReadyEventArgs& args) {
        // Several deliveries between two answers (a save asks without one) are merged per channel.
        for (const auto& [channel, text] : args.Package)
            delivered_[channel] += text;
    };
    // The answer is written after the hook has returned, so the address of the engine's own
    // request object is kept until then.
    engine_->LineWantedAsync = [this](Engine&, LineWantedEventArgs& args) { lineRequest_ = &args; };
    engine_->KeyWantedAsync = [this](Engine&, KeyWantedEventArgs& args) { keyRequest_ = &args; };
    engine_->SaveRequestedAsync = [this](Engine&, SaveRestoreEventArgs& args) {
        saveStream_ = std::make_shared<MemoryStream>();
        args.Stream = saveStream_;
    };
    engine_->LoadRequestedAsync = [this](Engine&, SaveRestoreEventArgs& args) {
        // With nothing saved yet, the request is left without a stream.
        if (!savedGame_.empty()) args.Stream = std::make_shared<MemoryStream>(savedGame_);
    };
}

Turn StoryDriver::Start() {
    return Continue(engine_->Run());
}

Turn StoryDriver::Line(const std::string& line) {
    if (lineRequest_ == nullptr) throw std::logic_error("the story does not wait for a line");
    lineRequest_->Line = std::u16string(line.begin(), line.end());
    // Cleared before resuming, because the engine may store its next request during Resume.
    lineRequest_ = nullptr;
    return Continue(engine_->Resume());
}

Turn StoryDriver::Key(char key) {
    if (keyRequest_ == nullptr) throw std::logic_error("the story does not wait for a key");
    keyRequest_->Char = static_cast<char16_t>(key);
    keyRequest_ = nullptr;
    return Continue(engine_->Resume());
}

// Saves and restores are answered at once; the turn ends at the next line or key request.
Turn StoryDriver::Continue(EngineRequest request) {
    while (request == EngineRequest::SaveRequested || request == EngineRequest::LoadRequested) {
        request = engine_->Resume();
        // Only a save sets the stream, and its bytes are taken after Resume has let the engine
        // write them. A restore leaves the last saved game as it was.
        if (saveStream_) {
            savedGame_ = saveStream_->Bytes();
            saveStream_.reset();
        }
    }
    Turn turn{std::move(delivered_), request};
    delivered_.clear();
    return turn;
}

} // namespace Vellamore::Tests
