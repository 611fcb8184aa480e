#include "Entities/TranscriptPacking.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace Morvanel::UI::Entities {
namespace {

// Token: Escape, then the distance back (3 digits) and the length (2 digits) in base 64. Escape Escape
// stands for the character itself.
constexpr char Escape = '\x01';
constexpr std::string_view Marker = "\x01\x02";
// The forms after the mark (see the header); a reference right after the mark is no reference at all.
constexpr std::string_view CheckedMarker = "\x01\x02\x01"
                                           "C";
constexpr std::string_view PlainMarker = "\x01\x02\x01"
                                         "P";
// Length and checksum: 36 bits each, as 6 digits.
constexpr std::size_t CheckDigits = 6;
// A long transcript is packed; a short one, where packing gains little, is kept as it is.
constexpr std::size_t PackedFrom = 4096;
constexpr std::string_view Digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
constexpr std::size_t DistanceDigits = 3;
constexpr std::size_t LengthDigits = 2;
constexpr std::size_t TokenSize = 1 + DistanceDigits + LengthDigits;
constexpr std::size_t MaxDistance = 64 * 64 * 64 - 1;
constexpr std::size_t MaxLength = 64 * 64 - 1;
// Shorter repeats cost as much as the token that would replace them.
constexpr std::size_t MinLength = TokenSize + 2;
constexpr std::size_t HashBits = 16;
// How many earlier places of the same four bytes are compared: a bound on the packing time.
constexpr int ChainLimit = 48;

bool Continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::uint32_t HashAt(std::string_view text, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(text[at + i]);
    return (v * 2654435761u) >> (32 - HashBits);
}

void AppendNumber(std::string& out, std::size_t value, std::size_t digits) {
    for (std::size_t i = digits; i-- > 0;)
        out += Digits[(value >> (6 * i)) & 63];
}

std::optional<std::size_t> ReadNumber(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    std::size_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const std::size_t digit = Digits.find(text[at + i]);
        if (digit == std::string_view::npos) return std::nullopt;
        value = value * 64 + digit;
    }
    return value;
}

// FNV-1a over the whole transcript: a reference that points one character off changes it.
std::uint32_t Checksum(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// The references and characters of packed text (after its marks), unpacked; none when damaged.
std::optional<std::string> UnpackBody(std::string_view stored, std::size_t at) {
    std::string out;
    while (at < stored.size()) {
        if (stored[at] != Escape) {
            out += stored[at++];
            continue;
        }
        if (at + 1 < stored.size() && stored[at + 1] == Escape) {
            out += Escape;
            at += 2;
            continue;
        }
        const std::optional<std::size_t> distance = ReadNumber(stored, at + 1, DistanceDigits);
        const std::optional<std::size_t> length = ReadNumber(stored, at + 1 + DistanceDigits, LengthDigits);
        if (!distance || !length || *distance == 0 || *distance > out.size()) return std::nullopt;
        // The repeat may overlap the text it copies (a run), so it is copied a character at a time.
        const std::size_t from = out.size() - *distance;
        for (std::size_t i = 0; i < *length; ++i)
            out += out[from + i];
        at += TokenSize;
    }
    return out;
}

// The longest earlier repeat of the text at `at`, ending before a character boundary.
std::pair<std::size_t, std::size_t> LongestRepeat(std::string_view text, std::size_t at,
                                                  std::int64_t candidate,
                                                  const std::vector<std::int64_t>& previous) {
    std::size_t bestLength = 0, bestDistance = 0;
    const std::size_t limit = std::min(MaxLength, text.size() - at);
    for (int tries = 0; candidate >= 0 && tries < ChainLimit; ++tries) {
        const auto from = static_cast<std::size_t>(candidate);
        if (at - from > MaxDistance) break;
        std::size_t length = 0;
        while (length < limit && text[from + length] == text[at + length])
            ++length;
        while (length > 0 && at + length < text.size() && Continues(text[at + length]))
            --length;
        if (length > bestLength) {
            bestLength = length;
            bestDistance = at - from;
            if (length == limit) break;
        }
        candidate = previous[from];
    }
    return {bestLength, bestDistance};
}

} // namespace

std::string TranscriptPacking::Pack(std::string_view transcript) {
    std::string out(CheckedMarker);
    out.reserve(transcript.size() / 2);
    AppendNumber(out, transcript.size(), CheckDigits);
    AppendNumber(out, Checksum(transcript), CheckDigits);
    std::vector<std::int64_t> head(std::size_t{1} << HashBits, -1);
    std::vector<std::int64_t> previous(transcript.size(), -1);
    const auto remember = [&](std::size_t at) {
        if (at + 4 > transcript.size()) return;
        const std::uint32_t h = HashAt(transcript, at);
        previous[at] = head[h];
        head[h] = static_cast<std::int64_t>(at);
    };
    std::size_t at = 0;
    while (at < transcript.size()) {
        std::pair<std::size_t, std::size_t> repeat{0, 0};
        // Repeats start on a character's first byte, so the text between tokens stays whole UTF-8.
        if (at + 4 <= transcript.size() && !Continues(transcript[at]))
            repeat = LongestRepeat(transcript, at, head[HashAt(transcript, at)], previous);
        if (repeat.first >= MinLength) {
            out += Escape;
            AppendNumber(out, repeat.second, DistanceDigits);
            AppendNumber(out, repeat.first, LengthDigits);
            for (std::size_t i = 0; i < repeat.first; ++i)
                remember(at + i);
            at += repeat.first;
            continue;
        }
        if (transcript[at] == Escape) out += Escape;
        out += transcript[at];
        remember(at);
        ++at;
    }
    return out;
}

std::string TranscriptPacking::Stored(std::string_view transcript) {
    if (transcript.size() >= PackedFrom) {
        std::string packed = Pack(transcript);
        if (packed.size() < transcript.size()) return packed;
    }
    if (!transcript.starts_with(Marker)) return std::string(transcript);
    return std::string(PlainMarker) + std::string(transcript);
}

std::optional<std::string> TranscriptPacking::Unpack(std::string_view stored) {
    if (stored.starts_with(PlainMarker)) return std::string(stored.substr(PlainMarker.size()));
    if (!stored.starts_with(CheckedMarker)) {
        if (!stored.starts_with(Marker)) return std::string(stored);
        return UnpackBody(stored, Marker.size());
    }
    const std::size_t header = CheckedMarker.size();
    const std::optional<std::size_t> length = ReadNumber(stored, header, CheckDigits);
    const std::optional<std::size_t> checksum = ReadNumber(stored, header + CheckDigits, CheckDigits);
    if (!length || !checksum) return std::nullopt;
    std::optional<std::string> out = UnpackBody(stored, header + 2 * CheckDigits);
    if (!out || out->size() != *length || Checksum(*out) != *checksum) return std::nullopt;
    return out;
}

} // namespace Morvanel::UI::Entities
