/*
 * Turns file operations into small localStorage scripts that HostPage::Run carries out, with the
 * key and value passed as separate arguments. Reads, writes and deletions build the item key with
 * KeyOf and catch whatever the script call throws, so a storage failure ends here as a console
 * line and a false, empty or absent result. The Host functions touch no storage: they build the
 * addresses to ask the desktop shell and pick the reason out of its answer through
 * Protocol::ReasonAfter. Nothing is cached between calls, so each read asks the page again.
 */
#include "Storage/StorageHandler.h"

#include "Helpers/Console.h"
#include "Helpers/HostPage.h"
#include "Helpers/NumberText.h"
#include "Storage/Base64.h"

#include <array>
#include <exception>
#include <stdexcept>

namespace Morvanel::UI::Storage {

using Helpers::HostPage;

namespace {

constexpr std::string_view kSetItem = "localStorage.setItem($0, $1)";
constexpr std::string_view kGetItem = "localStorage.getItem($0)";
constexpr std::string_view kRemoveItem = "localStorage.removeItem($0)";
constexpr std::string_view kLength = "localStorage.length";
constexpr std::string_view kKey = "localStorage.key($0)";
constexpr std::string_view kProbeSet = "localStorage.setItem('__test__', '1')";
constexpr std::string_view kProbeRemove = "localStorage.removeItem('__test__')";

std::string KeyOf(std::string_view path) {
    return std::string(StorageHandler::KeyPrefix) + std::string(path);
}

// Called from the catch blocks with the public operation's name, which becomes part of the line
// the tests match.
void LogFailure(std::string_view operation, const std::exception& error) {
    Helpers::Console::WriteLine("[VEA] StorageHandler." + std::string(operation) +
                                " failed: " + error.what());
}

void SetItem(std::string key, std::string value) {
    const std::array<std::string, 2> args{std::move(key), std::move(value)};
    HostPage::Run(kSetItem, args);
}

// The item's text; none when it is absent or holds "null" (what a stored null reads back as).
std::optional<std::string> GetItem(std::string key) {
    // An item holding the four letters null counts as absent, so a text file with exactly that
    // content reads back as empty.
    const std::array<std::string, 1> args{std::move(key)};
    std::optional<std::string> text = HostPage::Run(kGetItem, args);
    if (text && *text == "null") return std::nullopt;
    return text;
}

} // namespace

bool StorageHandler::WriteTextFile(std::string_view path, std::string_view text) {
    try {
        // KeyOf and the copy of the text stand inside the try too, so an exception while building
        // them also becomes a false result.
        SetItem(KeyOf(path), std::string(text));
        return true;
    } catch (const std::exception& e) {
        LogFailure("WriteTextFile", e);
        return false;
    }
}

std::string StorageHandler::ReadTextFile(std::string_view path) {
    // Folds a failed read and an absent file into the same empty text; a caller that must tell
    // them apart uses TryReadTextFile.
    return TryReadTextFile(path).value_or(std::string());
}

std::optional<std::string> StorageHandler::TryReadTextFile(std::string_view path, FailureLine failureLine) {
    try {
        // An absent item becomes empty text here, which leaves nullopt to mean only that the read
        // threw.
        return GetItem(KeyOf(path)).value_or(std::string());
    } catch (const std::exception& e) {
        // The line names ReadTextFile for both entry points, since ReadTextFile reads through this
        // method.
        if (failureLine == FailureLine::Written) LogFailure("ReadTextFile", e);
        return std::nullopt;
    }
}

void StorageHandler::DeleteFile(std::string_view path) {
    try {
        const std::array<std::string, 1> args{KeyOf(path)};
        HostPage::Run(kRemoveItem, args);
    } catch (const std::exception& e) {
        LogFailure("DeleteFile", e);
    }
}

bool StorageHandler::WriteBinaryFile(std::string_view path, std::span<const std::uint8_t> bytes) {
    try {
        SetItem(KeyOf(path), Base64::Encode(bytes));
        return true;
    } catch (const std::exception& e) {
        LogFailure("WriteBinaryFile", e);
        return false;
    }
}

std::optional<std::vector<std::uint8_t>> StorageHandler::ReadBinaryFile(std::string_view path) {
    try {
        const std::optional<std::string> text = GetItem(KeyOf(path));
        if (!text || text->empty()) return std::nullopt;
        // Decode throws std::invalid_argument on malformed text, so a damaged item is logged below
        // and gives none, while an absent or empty item gives none without a line.
        return Base64::Decode(*text);
    } catch (const std::exception& e) {
        LogFailure("ReadBinaryFile", e);
        return std::nullopt;
    }
}

std::vector<std::string> StorageHandler::GetFileNames(std::string_view directory,
                                                      std::optional<std::string_view> pattern) {
    std::vector<std::string> names;
    std::string_view suffix;
    if (pattern) {
        suffix = *pattern;
        // Only leading stars are dropped, so "*.lvt" becomes the suffix ".lvt"; a star further in
        // is matched literally. Without a pattern the suffix stays empty, and every name ends with
        // it.
        while (!suffix.empty() && suffix.front() == '*')
            suffix.remove_prefix(1);
    }
    // For the directory "Saves" the prefix is "VEA_Saves\". The closing backslash keeps out items
    // of a directory such as "Saves2", and cutting the prefix off leaves "a.lvt" from
    // "VEA_Saves\a.lvt".
    const std::string prefix = KeyOf(directory) + "\\";
    try {
        const std::optional<std::string> lengthText = HostPage::Run(kLength);
        const std::optional<int> length =
            lengthText ? Helpers::NumberText::ParseWholeNumber(*lengthText) : std::nullopt;
        // Thrown to reach the catch below, so an unusable length is logged like a failed script
        // instead of passing for an empty storage.
        if (!length) throw std::runtime_error("the storage length is not a number");
        for (int index = 0; index < *length; ++index) {
            const std::array<std::string, 1> args{std::to_string(index)};
            const std::optional<std::string> key = HostPage::Run(kKey, args);
            // localStorage.key gives null for an index past the end, which can happen if items go
            // away after the length was read.
            if (!key || !key->starts_with(prefix)) continue;
            std::string name = key->substr(prefix.size());
            if (name.ends_with(suffix)) names.push_back(std::move(name));
        }
    } catch (const std::exception& e) {
        LogFailure("GetFileNames", e);
    }
    // After a failure partway through, this still holds the names found so far.
    return names;
}

bool StorageHandler::HostRefusesWrites(const std::optional<std::string>& answer) {
    // Asks only whether a reason exists, so a refusal with an empty reason still counts as one.
    return HostWriteRefusal(answer).has_value();
}

std::optional<std::string> StorageHandler::HostWriteRefusal(const std::optional<std::string>& answer) {
    return Protocol::ReasonAfter(answer, Protocol::Unwritable, "the storage cannot be written");
}

namespace {
// Takes file paths, not keys: the path "Saves\a.lvt" after the stored address gives
// "/.shell/stored/VEA_Saves%5Ca.lvt".
std::string KeysAddress(std::string_view address, std::span<const std::string> paths) {
    std::vector<std::string> keys;
    for (const std::string& path : paths)
        keys.push_back(KeyOf(path));
    return std::string(address) + Protocol::KeyList(keys);
}
} // namespace

std::string StorageHandler::HostStoredAddress(std::span<const std::string> paths) {
    return KeysAddress(HostStoredPath, paths);
}

std::string StorageHandler::HostRemovedAddress(std::span<const std::string> paths) {
    return KeysAddress(Protocol::RemovedPath, paths);
}

std::optional<std::string> StorageHandler::HostRemoveFailure(const std::optional<std::string>& answer) {
    return Protocol::ReasonAfter(answer, Protocol::NotRemoved, "the deletion did not reach the disk");
}

std::optional<std::string> StorageHandler::HostNotice(const std::optional<std::string>& answer) {
    std::optional<std::string> notice = Protocol::ReasonAfter(answer, Protocol::Notice, "");
    // Both "notice" alone and "notice: " with nothing after it arrive as empty text, and neither
    // has words to show.
    if (notice && notice->empty()) return std::nullopt;
    return notice;
}

std::optional<std::string> StorageHandler::HostStoreFailure(const std::optional<std::string>& answer) {
    return Protocol::ReasonAfter(answer, Protocol::NotStored, "the saved game did not reach the disk");
}

// Tries a real write, because a storage object can exist and still refuse items. The probe key
// lacks the file prefix, so it cannot overwrite a stored file. A failure is the answer here and is
// not logged.
bool StorageHandler::IsAvailable() {
    try {
        HostPage::Run(kProbeSet);
        HostPage::Run(kProbeRemove);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Morvanel::UI::Storage
