#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Morvanel::UI::Entities {

// A saved game's transcript in a compact form of its record: every save carries the whole story text
// so far, and the web view's local storage gives the page 5 MiB, so a long game's plain transcripts
// left room for a few saves only. Repeated text (markup, room descriptions, the commands) becomes a
// reference to where it stood before; the rest stays as it was, so the packed form is text of the same
// characters (no "|", "&" or "#" is added, and UTF-8 sequences are never cut). Packed text begins with
// the two control characters U+0001 U+0002, which no transcript begins with: a record written before
// holds its transcript plain and reads as it did.
class TranscriptPacking {
public:
    static std::string Pack(std::string_view transcript);
    // The transcript of a record: packed text unpacked, plain text as it is; none when packed text is
    // damaged.
    static std::optional<std::string> Unpack(std::string_view stored);
};

} // namespace Morvanel::UI::Entities
