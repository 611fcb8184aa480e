#pragma once

#include "Entities/DateTime.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Entities {

// One saved game of the running story: the record the dialogs list (".lvt", a text file of the file
// store) next to the machine state the engine wrote (".lvq", a binary file), both under the game's
// save directory and named by `Filename`. Besides the reader's title and description the record
// carries what the book needs on restore: the transcript and the chapter, theme and hints of the
// moment.
class SaveFile {
public:
    std::string Filename;
    std::string Title;
    std::string Description;
    DateTime SaveTime = DateTime::MinValue();
    std::string GameFileVersion;
    std::string LumoXml;
    std::string Transcript;
    std::string StoryTitle;
    std::string Chapter;
    std::string Theme;
    std::string Hints;

    // Writes the record file and returns the path of the machine-state file for the caller to write;
    // "" (nothing written) when the store is unavailable. A record without a file name takes the one
    // of the listed save with the same title, else a new one. Throws std::runtime_error when the
    // store does not take the record: a save that could not be listed must not go on.
    std::string Save();
    // Stores the machine state of the save made by Save(). When the store does not take it, the
    // record is put back as it was before Save() (removed when the save was new), so no listed
    // record is left without its state, and std::runtime_error is thrown.
    void SaveState(std::span<const std::uint8_t> state);
    // The save made by Save() did not happen (the engine could not write its state): the record is
    // put back as it was before.
    void Revert();
    // Removes the record file, then the machine-state file.
    void Delete() const;
    std::string BinaryStoryFilePath() const;
    std::string RecordFilePath() const;

    // The saved games of the running story, in the store's order; every call reads them again.
    static std::vector<SaveFile> SaveFiles();
    static std::string Serialize(const SaveFile& record);
    static SaveFile Deserialize(std::string_view text);
    // Probed once (logged once), then remembered.
    static bool IsStorageAvailable();
    static std::int64_t FreeSpace() { return StorageSize; }
    static std::int64_t TotalSpace() { return StorageSize; }
    // The page's local storage has a fixed size: nothing to ask for.
    static void IncreaseStorageSpace() {}

    static constexpr std::int64_t StorageSize = 5242880;
    static constexpr std::string_view RecordExtension = ".lvt";
    static constexpr std::string_view StateExtension = ".lvq";

    // The save directory and the probe are forgotten (a new run, for tests).
    static void Reset();

private:
    static const std::string& Dir();
    std::string FindFilename() const;

    // What Save() replaced, so that a save that does not complete can be undone: the earlier record
    // text (none when the save was new).
    bool _pendingSave = false;
    std::optional<std::string> _replacedRecord;
};

} // namespace Morvanel::UI::Entities
