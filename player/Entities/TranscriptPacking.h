#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Morvanel::UI::Entities {

// A saved game's transcript in a compact form of its record: every save carries the whole story text
// so far, and the web view's local storage gives the page 5 MiB, so a long game's plain transcripts
// left room for a few saves only. Repeated text (markup, room descriptions, the commands) becomes a
// reference to where it stood before; the rest stays as it was, so the packed form is text of the same
// characters (no "|", "&" or "#" is added, and UTF-8 sequences are never cut).
//
// The stored forms, told apart by how they begin (U+0001 U+0002 is the mark of packed text):
//   mark, U+0001 "C", length, checksum, packed text   packed, with the transcript's length and checksum
//   mark, U+0001 "P", text                           plain text that itself begins with the mark
//   mark, packed text                                packed by earlier builds, without a check
//   any other text                                   plain, as records have always held it
// Packed text of earlier builds never has a reference right after the mark (there is nothing before
// it to refer to), so the two new forms cannot be taken for it, and every earlier record reads as it
// did.
class TranscriptPacking {
public:
    // The packed form, with its length and checksum.
    static std::string Pack(std::string_view transcript);
    // What a record stores: a long transcript packed when that is shorter, otherwise the text as it
    // is, marked plain only when it would read as packed.
    static std::string Stored(std::string_view transcript);
    // The transcript a record stored: packed text unpacked, plain text as it is; none when packed text
    // does not unpack whole (a reference or a character changed, or the text cut off).
    static std::optional<std::string> Unpack(std::string_view stored);
};

} // namespace Morvanel::UI::Entities
