#pragma once

#include "OutputChannel.h"
#include "OutputFilterTags.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Morvanel::VM {

// Collects what the story prints under the channel output system, one buffer per channel. Main and
// Prologue pass through a markup filter that turns line breaks, blank lines, styles and the characters
// markup reserves into story-markup tags; the other channels hold plain text.
//
// What one turn may hold is bounded, all channels together, so a story that prints without asking for
// input cannot take the process's memory: a piece of text (a character, a string, a style change) that
// would pass the bound is refused with the fault "Too much output in one turn", and the text before it
// stays to be delivered. A turn is the text since the last flush.
class OutputBuffer {
public:
    // The bound, in UTF-16 units of the held text with its tags: 1 Mi units (2 MiB of text, at most
    // twice that in the buffers' storage). The shipped story's longest turn holds about 2,400 units and
    // the test stories' about 16,000. What is held may pass the bound by one character's tags, and a
    // flush adds the closing tags.
    static constexpr std::size_t MAX_TURN_TEXT = std::size_t{1} << 20;

    OutputChannel Channel() const { return channel_; }
    // Selects a channel by the number the story passes; a number outside 1 to 17 is a fault of the story.
    void SetChannel(std::uint32_t number);
    void SetChannel(OutputChannel value) { SetChannel(static_cast<std::uint32_t>(value)); }

    bool FilterEnabled() const { return filtering_; }
    void SetFilterEnabled(bool enabled) { filtering_ = enabled; }

    OutputFilterTags& FilterTags() { return filterTags_; }
    const OutputFilterTags& FilterTags() const { return filterTags_; }

    void Write(char16_t ch);
    // One character of any plane: above U+FFFF as a surrogate pair; a surrogate code point or a number
    // beyond U+10FFFF, which name no character, as U+FFFD.
    void WriteChar(std::uint32_t ch);
    static void AppendChar(std::u16string& out, std::uint32_t ch);
    void Write(std::u16string_view text);
    // Latin-1 bytes, one character each (how C strings in story memory are stored).
    void WriteLatin1(std::string_view text);

    // Takes the number the story passes; values that are not an OutputStyle do nothing.
    void SetStyle(std::uint32_t style);
    void SetStyle(OutputStyle style) { SetStyle(static_cast<std::uint32_t>(style)); }

    // True when some channel holds text not yet flushed.
    bool HasText() const;
    // The text held now, all channels together, in UTF-16 units.
    std::size_t HeldText() const { return otherChannelsHeld_ + strings_[ChannelIndex()].size(); }

    // Ends the turn's output: closes Main's open styles and paragraph and hands over every non-empty buffer.
    OutputPackage Flush();

    static bool IsFilteredChannel(OutputChannel value) {
        return value == OutputChannel::Main || value == OutputChannel::Prologue;
    }

private:
    std::size_t ChannelIndex() const { return static_cast<std::uint32_t>(channel_) - 1; }
    std::u16string& Current() { return strings_[ChannelIndex()]; }
    // Refuses a piece of `units` more units that would take the turn's text past the bound.
    void MakeRoom(std::size_t units) const {
        const std::size_t held = HeldText();
        if (held > MAX_TURN_TEXT || units > MAX_TURN_TEXT - held) [[unlikely]]
            TooMuchOutput();
    }
    [[noreturn]] static void TooMuchOutput();
    bool Filtering() const { return filtering_ && IsFilteredChannel(channel_); }
    void WriteFiltered(std::u16string& out, char16_t ch);
    void Append(std::u16string& out, OutputFilterTags::Tag tag) const { out += filterTags_[tag]; }
    void OpenFormattingTags(std::u16string& out) const;
    void CloseFormattingTags(std::u16string& out) const;

    OutputChannel channel_ = OutputChannel::Main;
    std::array<std::u16string, OutputChannelCount> strings_;
    // The length of every buffer but the current channel's, kept as channels are selected.
    std::size_t otherChannelsHeld_ = 0;
    bool filtering_ = true;
    OutputFilterTags filterTags_;

    // One filter state shared by both filtered channels.
    bool mainParaOpen_ = false;
    bool mainBreakPending_ = false;
    bool mainRightQuote_ = false;
    bool mainIsBold_ = false;
    bool mainIsItalic_ = false;
    bool mainIsFixed_ = false;
};

} // namespace Morvanel::VM
