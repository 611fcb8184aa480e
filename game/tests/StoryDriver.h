#pragma once

#include "Engine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vellamore::Tests {

// One exchange with the story: the output delivered since the last answer and what it waits for now.
struct Turn {
    Morvanel::VM::OutputPackage Output;
    Morvanel::VM::EngineRequest Request = Morvanel::VM::EngineRequest::Ended;

    // The text of one channel this turn, empty when the channel is absent.
    std::string Text(Morvanel::VM::OutputChannel channel) const;
    bool Has(Morvanel::VM::OutputChannel channel) const { return Output.count(channel) != 0; }
};

// Plays the story image on the engine as a host would: lines and keys are answered one call at a time,
// a save is kept in memory and a restore reads the last one back.
class StoryDriver {
public:
    explicit StoryDriver(std::vector<std::uint8_t> image);

    Turn Start();
    Turn Line(const std::string& line);
    Turn Key(char key);

    const std::vector<std::uint8_t>& SavedGame() const { return savedGame_; }

private:
    Turn Continue(Morvanel::VM::EngineRequest request);

    std::unique_ptr<Morvanel::VM::Engine> engine_;
    Morvanel::VM::LineWantedEventArgs* lineRequest_ = nullptr;
    Morvanel::VM::KeyWantedEventArgs* keyRequest_ = nullptr;
    std::shared_ptr<Morvanel::VM::MemoryStream> saveStream_;
    std::vector<std::uint8_t> savedGame_;
    Morvanel::VM::OutputPackage delivered_;
};

std::vector<std::uint8_t> ReadStoryImage();

} // namespace Vellamore::Tests
