#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Morvanel::VM {

// The number is what the story passes to select a channel, and the key of the output package.
enum class OutputChannel : std::uint32_t {
    Main = 1,
    Location = 2,
    Score = 3,
    Time = 4,
    Hints = 5,
    Help = 6,
    Map = 7,
    Progress = 8,
    Theme = 9,
    Prompt = 10,
    Conversation = 11,
    Sound = 12,
    Prologue = 13,
    Title = 14,
    Credits = 15,
    Chapter = 16,
    Death = 17,
    // The highest channel (a name with a leading underscore and capital is reserved in C++).
    Last = 17,
};

inline constexpr std::uint32_t OutputChannelCount = 17;

enum class OutputStyle : std::uint32_t {
    Roman = 1,
    Bold = 2,
    Italic = 3,
    Fixed = 4,
    Variable = 5,
};

// One turn's output: the text written to each channel since the last delivery; empty channels are absent.
using OutputPackage = std::map<OutputChannel, std::u16string>;

// The channel's name as written above ("Main", "Location", ...); "" for a number outside 1 to 17.
std::string_view OutputChannelName(OutputChannel channel);

} // namespace Morvanel::VM
