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

    // Chooses the file name of this save and returns the path of its machine-state file; nothing is
    // written yet, so a save whose state never comes leaves the saves as they were. "" when the store
    // is unavailable. Every save gets a new file name; a listed save with the same title (or the one
    // this record was listed as) is replaced once this one is stored whole.
    std::string Save();
    // Stores the machine state of the save made by Save(), then its record, then removes the save it
    // replaces: a listed record always has its state beside it. When the store refuses the state or
    // the record, nothing of this save is left and the earlier saves are untouched; std::runtime_error
    // is thrown.
    void SaveState(std::span<const std::uint8_t> state);
    // SaveState in two steps, for a store that may take the items without keeping them on its disk:
    // StoreState leaves the save it replaces, KeepReplacing removes it once this one is known kept.
    void StoreState(std::span<const std::uint8_t> state);
    void KeepReplacing();
    // The listed save this one replaces once it is kept (its Filename only); none when it replaces none.
    std::optional<SaveFile> Replaced() const;
    // This save was not kept after all: its files are removed, and the save it would replace stays.
    void Withdraw();
    // Removes the record file, then the machine-state file.
    void Delete() const;
    std::string BinaryStoryFilePath() const;
    std::string RecordFilePath() const;

    // The saved games of the running story, in the store's order; every call reads them again. Each
    // is named by the key it was listed under, so any listed record can be deleted; one whose text
    // the format cannot explain, or whose state is missing, is marked damaged.
    static std::vector<SaveFile> SaveFiles();
    static std::string Serialize(const SaveFile& record);
    // A record read from its text; damaged when the text has too few fields or its transcript does
    // not read whole (the transcript is then empty).
    static SaveFile Deserialize(std::string_view text);
    // Probed once (logged once), then remembered.
    static bool IsStorageAvailable();
    static std::int64_t FreeSpace() { return StorageSize; }
    static std::int64_t TotalSpace() { return StorageSize; }
    // The page's local storage has a fixed size: nothing to ask for.
    static void IncreaseStorageSpace() {}

    // Listed, but it cannot be restored: its text is not a record, its transcript does not read
    // whole, or its state is missing.
    bool IsDamaged() const { return damaged_; }
    // The title the lists and questions show: a damaged record without one is named as such.
    std::string ShownTitle() const;

    static constexpr std::int64_t StorageSize = 5242880;
    static constexpr std::string_view RecordExtension = ".lvt";
    static constexpr std::string_view StateExtension = ".lvq";

    // The save directory and the probe are forgotten (a new run, for tests).
    static void Reset();

private:
    static const std::string& Dir();
    // The file name of the listed save with this title, if any.
    std::optional<std::string> FindFilename() const;

    // The file name of the save that this one replaces once it is stored whole; none for a new title.
    std::optional<std::string> replaces_;
    bool damaged_ = false;
};

} // namespace Morvanel::UI::Entities
