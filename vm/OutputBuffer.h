#pragma once

#include "OutputChannel.h"
#include "OutputFilterTags.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Morvanel::VM {

// Collects what the story prints under the channel output system, one buffer per channel. Main and
// Prologue pass through a markup filter that turns line breaks, blank lines, styles and the characters
// markup reserves into story-markup tags; the other channels hold plain text.
class OutputBuffer {
public:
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

    // Ends the turn's output: closes Main's open styles and paragraph and hands over every non-empty buffer.
    OutputPackage Flush();

    static bool IsFilteredChannel(OutputChannel value) {
        return value == OutputChannel::Main || value == OutputChannel::Prologue;
    }

private:
    std::u16string& Current() { return strings_[static_cast<std::uint32_t>(channel_) - 1]; }
    bool Filtering() const { return filtering_ && IsFilteredChannel(channel_); }
    void WriteFiltered(std::u16string& out, char16_t ch);
    void Append(std::u16string& out, OutputFilterTags::Tag tag) const { out += filterTags_[tag]; }
    void OpenFormattingTags(std::u16string& out) const;
    void CloseFormattingTags(std::u16string& out) const;

    OutputChannel channel_ = OutputChannel::Main;
    std::array<std::u16string, OutputChannelCount> strings_;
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
