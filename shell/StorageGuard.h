#pragma once
// The reader's saved games and preferences live in the web view's local-storage database. The web
// view replaces a database it cannot open with an empty one, and on a disk it cannot write it keeps
// the items in memory and may remove the file at the close. So before the view opens the storage the
// shell looks at the folder and the file: a damaged file is moved aside whole, a sound one is copied
// to a backup, and storage that cannot be written is not offered to the page at all.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shell {

struct StoragePlace {
    std::filesystem::path Folder;  // where the web view keeps the database
    std::string DatabaseName;      // the database's file name in it
    std::uintmax_t RoomNeeded = 0; // free bytes the folder must have, besides a copy of the database
};

// ReadWrite: the page may use its local storage. Off: the page is told it has none this run.
enum class StorageUse { ReadWrite, Off };

struct StorageGuardResult {
    StorageUse Use = StorageUse::ReadWrite;
    // What was found and done, for the standard error stream, one line each; none on a normal start.
    std::vector<std::string> Lines;
};

// `stamp` names a damaged file moved aside ("<name>.damaged-<stamp>"): the local date and time.
// A sound database is copied, with its side files, to "<name>.backup" (one generation), before the
// web view opens it; nothing is ever deleted but an earlier backup.
StorageGuardResult GuardStorage(const StoragePlace& place, const std::string& stamp);

// The address of the private origin the page asks, before it stores a save, whether the storage can
// still be written: the web view's storage takes items in memory whatever the disk beneath it says.
constexpr const char* StorageStatePath = "/.shell/storage-state";

// While the page runs: the folder is probed again for a write and the room a save needs. Off, with the
// line that says why, when it cannot take one now.
StorageGuardResult CheckStorageWritable(const StoragePlace& place);

// The page's answer: "writable" or "unwritable".
std::string StorageStateText(StorageUse use);

// The local date and time as "YYYY-MM-DD-HHMMSS".
std::string LocalStamp();

} // namespace shell
