/*
 * Gathers the story's printed text into one buffer per channel until Flush hands it over as a
 * package. Each write goes to the selected channel: MakeRoom checks the turn's bound, then the
 * text is appended as it is or, under the filter, sent character by character through
 * WriteFiltered. That function and SetStyle share one set of flags (paragraph open, break pending,
 * quote direction, styles), so what they write depends on what came before. SetChannel keeps the
 * running total that the bound is checked against.
 */
#include "OutputBuffer.h"

#include "VMException.h"

#include <string>

namespace Morvanel::VM {

namespace {

// The white-space set of the host platform's character classification: the next quote after one of
// these opens a quotation.
bool IsWhiteSpace(char16_t ch) {
    switch (ch) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return ch >= 0x2000 && ch <= 0x200A;
    }
}

// Indexed by channel number less one, so the order must follow the OutputChannel enum: Prologue is
// 13 and sits at index 12.
constexpr std::string_view ChannelNames[OutputChannelCount] = {
    "Main",   "Location",     "Score", "Time",     "Hints", "Help",    "Map",     "Progress", "Theme",
    "Prompt", "Conversation", "Sound", "Prologue", "Title", "Credits", "Chapter", "Death",
};

} // namespace

std::string_view OutputChannelName(OutputChannel channel) {
    const auto number = static_cast<std::uint32_t>(channel);
    return number >= 1 && number <= OutputChannelCount ? ChannelNames[number - 1] : std::string_view{};
}

void OutputBuffer::SetChannel(std::uint32_t number) {
    if (number < 1 || number > OutputChannelCount)
        throw VMException("Invalid output channel " + std::to_string(number));
    const auto next = static_cast<OutputChannel>(number);
    // Selecting the channel already in use returns before the clearing below, so its text is kept.
    if (next == channel_) return;
    // The channel being left joins the total and the one entered drops out. With Main at 100
    // units, Location at 30 and Score at 20, going from Main to Score takes the total from 50 to
    // 150 and then 130. The subtraction must come before the buffer is emptied, or its old length
    // would stay counted.
    otherChannelsHeld_ += Current().size();
    channel_ = next;
    otherChannelsHeld_ -= Current().size();
    // The emptied buffer gives its storage back, so channels filled in turn never hold more than the
    // bound between them.
    if (channel_ != OutputChannel::Main) Current() = std::u16string();
}

void OutputBuffer::TooMuchOutput() {
    throw VMException("Too much output in one turn");
}

void OutputBuffer::Write(char16_t ch) {
    MakeRoom(1);
    if (Filtering())
        WriteFiltered(Current(), ch);
    else
        Current() += ch;
}

void OutputBuffer::AppendChar(std::u16string& out, std::uint32_t ch) {
    if (ch >= 0xD800 && ch < 0xE000) ch = 0xFFFD;
    if (ch < 0x10000) {
        out += static_cast<char16_t>(ch);
    } else if (ch < 0x110000) {
        // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00.
        ch -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (ch >> 10));
        out += static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
    } else {
        out += u'\uFFFD';
    }
}

void OutputBuffer::WriteChar(std::uint32_t ch) {
    if (ch < 0xD800) return Write(static_cast<char16_t>(ch));
    std::u16string units;
    AppendChar(units, ch);
    Write(units);
}

// Under the filter every character is a piece of its own (its tags make its length); otherwise the
// whole text is one piece, refused before any of it is copied.
void OutputBuffer::Write(std::u16string_view text) {
    auto& out = Current();
    if (Filtering()) {
        for (const char16_t ch : text) {
            MakeRoom(1);
            WriteFiltered(out, ch);
        }
    } else {
        MakeRoom(text.size());
        out += text;
    }
}

void OutputBuffer::WriteLatin1(std::string_view text) {
    auto& out = Current();
    if (Filtering()) {
        for (const char ch : text) {
            MakeRoom(1);
            // Going through unsigned char keeps a byte such as 0xE9 at U+00E9; where char is
            // signed, a direct cast would give 0xFFE9.
            WriteFiltered(out, static_cast<unsigned char>(ch));
        }
    } else {
        MakeRoom(text.size());
        for (const char ch : text)
            out += static_cast<char16_t>(static_cast<unsigned char>(ch));
    }
}

// One newline only marks a break as pending; a second ends the paragraph, while any other
// character first writes the line break. So a, newline, b, two newlines, c comes out as paragraph
// start, a, line break, b, paragraph end, paragraph start, c.
void OutputBuffer::WriteFiltered(std::u16string& out, char16_t ch) {
    using T = OutputFilterTags;
    if (ch == u'\n') {
        // With no paragraph open a newline writes nothing, so leading newlines and those past the
        // second leave no empty paragraphs.
        if (mainParaOpen_) {
            if (mainBreakPending_) {
                CloseFormattingTags(out);
                Append(out, T::EndParagraph);
                mainParaOpen_ = false;
                mainBreakPending_ = false;
            } else {
                mainBreakPending_ = true;
            }
        }
        mainRightQuote_ = false;
        return;
    }
    if (!mainParaOpen_) {
        Append(out, T::StartParagraph);
        OpenFormattingTags(out);
        mainParaOpen_ = true;
        mainBreakPending_ = false;
    }
    if (mainBreakPending_) {
        Append(out, T::LineBreak);
        mainBreakPending_ = false;
    }
    switch (ch) {
    case u'<':
        Append(out, T::LeftAngleBracket);
        break;
    case u'>':
        Append(out, T::RightAngleBracket);
        break;
    case u'&':
        Append(out, T::Ampersand);
        break;
    case u'~':
        Append(out, T::Tilde);
        mainRightQuote_ = true;
        break;
    case u'"':
        Append(out, mainRightQuote_ ? T::RightDoubleQuote : T::LeftDoubleQuote);
        break;
    case u'\'':
        Append(out, mainRightQuote_ ? T::RightSingleQuote : T::LeftSingleQuote);
        break;
    default:
        out += ch;
        mainRightQuote_ = !IsWhiteSpace(ch);
        break;
    }
}

// Opens from the outside in: fixed, italic, bold. CloseFormattingTags runs the reverse order, and
// the two must stay mirrored for the tags to nest.
void OutputBuffer::OpenFormattingTags(std::u16string& out) const {
    if (mainIsFixed_) Append(out, OutputFilterTags::StartFixedPitch);
    if (mainIsItalic_) Append(out, OutputFilterTags::StartItalicType);
    if (mainIsBold_) Append(out, OutputFilterTags::StartBoldType);
}

void OutputBuffer::CloseFormattingTags(std::u16string& out) const {
    if (mainIsBold_) Append(out, OutputFilterTags::EndBoldType);
    if (mainIsItalic_) Append(out, OutputFilterTags::EndItalicType);
    if (mainIsFixed_) Append(out, OutputFilterTags::EndFixedPitch);
}

void OutputBuffer::SetStyle(std::uint32_t style) {
    using T = OutputFilterTags;
    if (!Filtering()) return;
    auto& out = Current();
    // With no paragraph open only the flags change; OpenFormattingTags writes the tags when the
    // next paragraph starts.
    const bool write = mainParaOpen_;
    // Style changes alone write tags: a story that only changes styles is bounded as one that prints.
    if (write) MakeRoom(1);
    switch (static_cast<OutputStyle>(style)) {
    case OutputStyle::Roman:
        if (write && mainIsBold_) Append(out, T::EndBoldType);
        if (write && mainIsItalic_) Append(out, T::EndItalicType);
        mainIsBold_ = false;
        mainIsItalic_ = false;
        break;
    case OutputStyle::Bold:
        if (mainIsBold_) break;
        if (write) Append(out, T::StartBoldType);
        mainIsBold_ = true;
        break;
    case OutputStyle::Italic:
        if (mainIsItalic_) break;
        // Italic nests outside bold, so an open bold is closed and reopened inside it.
        if (write && mainIsBold_) Append(out, T::EndBoldType);
        if (write) Append(out, T::StartItalicType);
        if (write && mainIsBold_) Append(out, T::StartBoldType);
        mainIsItalic_ = true;
        break;
    case OutputStyle::Fixed:
    case OutputStyle::Variable: {
        const bool fixed = static_cast<OutputStyle>(style) == OutputStyle::Fixed;
        if (fixed == mainIsFixed_) break;
        // Fixed pitch is the outermost tag, so the inner styles have to be closed and reopened
        // around the change.
        if (write) CloseFormattingTags(out);
        mainIsFixed_ = fixed;
        if (write) OpenFormattingTags(out);
        break;
    }
    default:
        break;
    }
}

bool OutputBuffer::HasText() const {
    for (const std::u16string& text : strings_)
        if (!text.empty()) return true;
    return false;
}

OutputPackage OutputBuffer::Flush() {
    auto& main = strings_[static_cast<std::uint32_t>(OutputChannel::Main) - 1];
    if (!main.empty()) {
        // These tags go in without MakeRoom, so a turn already at the bound can still be
        // delivered.
        CloseFormattingTags(main);
        if (mainParaOpen_) Append(main, OutputFilterTags::EndParagraph);
        mainIsBold_ = false;
        mainIsItalic_ = false;
        mainIsFixed_ = false;
    }
    mainParaOpen_ = false;
    mainBreakPending_ = false;
    otherChannelsHeld_ = 0;

    OutputPackage package;
    for (std::uint32_t i = 0; i < OutputChannelCount; ++i) {
        if (strings_[i].empty()) continue;
        package.emplace(static_cast<OutputChannel>(i + 1), std::move(strings_[i]));
        // A moved-from string has unspecified contents, so a fresh one is assigned to make the
        // held length zero.
        strings_[i] = std::u16string();
    }
    return package;
}

} // namespace Morvanel::VM
