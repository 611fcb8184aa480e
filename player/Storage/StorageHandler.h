#pragma once

#include "Storage/StorageProtocol.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Storage {

// The file store over the page's local storage: every file is the item "VEA_" + its path, text as
// it is, bytes as Base64. A directory is a path prefix ending in "\". No operation throws: a failure
// writes one "[VEA] StorageHandler.<operation> failed: " console line and gives a neutral result.
class StorageHandler {
public:
    // True when the text was stored (a full or forbidden storage keeps the earlier item).
    static bool WriteTextFile(std::string_view path, std::string_view text);
    // Empty text for an absent item (or one holding the text "null"), and for a failed read.
    static std::string ReadTextFile(std::string_view path);
    // As ReadTextFile, but none when the storage could not be read: a caller that rewrites the file
    // must not take an unreadable file for an empty one. A caller that tries again after a failure it
    // has reported already asks for no second console line.
    enum class FailureLine { Written, Quiet };
    static std::optional<std::string> TryReadTextFile(std::string_view path,
                                                      FailureLine failureLine = FailureLine::Written);
    static void DeleteFile(std::string_view path);

    // True when the bytes were stored.
    static bool WriteBinaryFile(std::string_view path, std::span<const std::uint8_t> bytes);
    // None for an absent, "null" or empty item, and for text that is not Base64.
    static std::optional<std::vector<std::uint8_t>> ReadBinaryFile(std::string_view path);

    // Paths below `directory` (without it and its "\"), in storage order, whose name ends with
    // `pattern` once its leading "*" are removed; no pattern keeps every name.
    static std::vector<std::string> GetFileNames(std::string_view directory,
                                                 std::optional<std::string_view> pattern = std::nullopt);

    // Whether an item can be written and removed again.
    static bool IsAvailable();

    // The page's storage keeps an item in memory when its disk cannot take it. The desktop shell answers
    // this address of the page's origin with "unwritable" while its data folder cannot be written (full,
    // read-only); any other answer, or none (a plain web server), leaves saving as it is.
    static constexpr std::string_view HostStoragePath = Protocol::StatePath;
    static bool HostRefusesWrites(const std::optional<std::string>& answer);
    // Why the shell refuses ("unwritable: " and its reason), in words for the reader; none otherwise.
    static std::optional<std::string> HostWriteRefusal(const std::optional<std::string>& answer);

    // The web view says nothing when it cannot write an item to its disk: once a save's files are
    // stored, this address of the shell (followed by their keys, "|"-separated, percent-encoded) answers
    // "stored" when they are on disk, or "not stored: " and the reason.
    static constexpr std::string_view HostStoredPath = Protocol::StoredPath;
    static std::string HostStoredAddress(std::span<const std::string> paths);
    // Why the shell says the files did not reach its disk; none for any other answer, or none (a plain
    // web server keeps no disk of its own to ask about).
    static std::optional<std::string> HostStoreFailure(const std::optional<std::string>& answer);

    // The same once items are removed: "removed" once none is on the shell's disk any more, or "not
    // removed: " and the reason.
    static std::string HostRemovedAddress(std::span<const std::string> paths);
    static std::optional<std::string> HostRemoveFailure(const std::optional<std::string>& answer);

    // The desktop shell tells the page at its start what became of the saved games (brought back from a
    // copy, or kept aside): "notice: " and the words for the reader. Any other answer, or none, means
    // nothing happened to them.
    static constexpr std::string_view HostNoticePath = Protocol::NoticePath;
    static std::optional<std::string> HostNotice(const std::optional<std::string>& answer);

    static constexpr std::string_view KeyPrefix = Protocol::ItemKeyPrefix;
};

} // namespace Morvanel::UI::Storage
