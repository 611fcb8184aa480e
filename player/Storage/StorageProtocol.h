#pragma once
// What the desktop shell and the page say to each other about the saved games, written once for both:
// the addresses of the shell's private origin the page asks, the words of the answers, the keys of the
// saved games in the page's local storage, and the one percent-encoding of the keys in an address.
// A plain web server answers none of these addresses: the page then goes on as a page without a shell.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Storage::Protocol {

// Every item the page stores is this prefix and the file's path.
constexpr std::string_view ItemKeyPrefix = "VEA_";
// The key prefix of the saved games' items: the prefix, the game's SaveGameDirectory setting and "\".
std::string SavedGameKeyPrefix(std::string_view saveGameDirectory);

// Asked before a save or a deletion: Writable, or Unwritable and the reason.
constexpr std::string_view StatePath = "/.shell/storage-state";
constexpr std::string_view Writable = "writable";
constexpr std::string_view Unwritable = "unwritable";

// Asked once at the start: Notice and the words for the reader, or empty text when there is nothing to
// tell. Any answer at all says a shell is there.
constexpr std::string_view NoticePath = "/.shell/storage-notice";
constexpr std::string_view Notice = "notice";

// Asked once a save's items are set, followed by their keys (KeyList): Stored once they are on the
// disk, or NotStored and the reason.
constexpr std::string_view StoredPath = "/.shell/stored/";
constexpr std::string_view Stored = "stored";
constexpr std::string_view NotStored = "not stored";

// Asked once items are removed, followed by their keys: Removed once none is on the disk any more, or
// NotRemoved and the reason.
constexpr std::string_view RemovedPath = "/.shell/removed/";
constexpr std::string_view Removed = "removed";
constexpr std::string_view NotRemoved = "not removed";

// `word` and, with a reason, ": " and the reason.
std::string Answer(std::string_view word, std::string_view reason = {});
// The reason after `word` in an answer: the reason, `otherwise` for the word alone, none for an answer
// of another word or no answer.
std::optional<std::string> ReasonAfter(const std::optional<std::string>& answer, std::string_view word,
                                       std::string_view otherwise);

// Keys joined by "|", each percent-encoded (letters, digits, "-", "_" and "." stay as they are), and back.
std::string KeyList(std::span<const std::string> keys);
std::vector<std::string> KeysOf(std::string_view list);

std::string PercentEncode(std::string_view text);
// "%" and two hex digits become their byte; anything else stays as it is.
std::string PercentDecode(std::string_view text);

} // namespace Morvanel::UI::Storage::Protocol
