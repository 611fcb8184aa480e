#pragma once
// The reader's saved games and preferences live in the web view's local-storage database. The web
// view replaces a database it cannot open with an empty one, drops a table that is not its own, and on
// a file it cannot write it keeps the items in memory and removes the file at the close. So before the
// view opens the storage the shell looks at the folder and the files: a store that is damaged or cannot
// be written by this process is moved aside whole and the newest sound copy of it is put in its place,
// a sound one is copied to a backup that only ever grows safer, and a store that cannot be written at
// all is only read: the web view opens a copy of it in a folder of the run's own.
#include "Storage/StorageProtocol.h"

#include <chrono>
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

// ReadWrite: the page may use its local storage. ReadOnly: the web view opens a copy of the store in a
// folder of this run's own, and every save is refused with the Reason. Off: the page is told it has
// none this run.
enum class StorageUse { ReadWrite, ReadOnly, Off };

struct StorageGuardResult {
    StorageUse Use = StorageUse::ReadWrite;
    // What was found and done, for the standard error stream, one line each; none on a normal start.
    std::vector<std::string> Lines;
    // What the page tells the reader about their saved games (and, in a run that cannot keep the store,
    // their settings), in words; empty on a normal start.
    std::string Notice;
    // With Use ReadOnly or Off: why the storage cannot take a save, in words the reader can read.
    std::string Reason;
    // What the standard error stream is told besides the Reason (paths the reader's notice leaves out).
    std::string Detail;
};

// The keys of the reader's saved games (record and state) in the store, after the game's
// SaveGameDirectory setting (read from its settings file at build time): a backup is replaced only by a
// store that holds every one of them.
const std::string& SavedGameKeyPrefix();

// `stamp` names a store moved aside ("<name>.damaged-<stamp>", "<name>.unwritable-<stamp>"): the local
// date and time. A sound database is copied whole (its write-ahead log folded in) to "<name>.backup"
// before the web view opens it. That backup is replaced only when the new copy holds every saved game
// it holds; otherwise it is kept as an older generation "<name>.backup-<its date>", which is dropped
// once a newer generation holds all its saved games. Nothing else is ever deleted.
StorageGuardResult GuardStorage(const StoragePlace& place, const std::string& stamp);

// A run that cannot keep the store: Use Off, with the line for the standard error stream and the
// reader's notice, both saying `reason`.
StorageGuardResult StorageOff(const std::filesystem::path& folder, const std::string& reason);

// When the store cannot be written this run (`refused`, with Use Off), its saved games can still be
// read: the store (or, when it is damaged, its newest sound backup) is copied to `copy`, a place of
// this run's own that the web view opens instead; the store itself is only read. The result is ReadOnly,
// with the line for the standard error stream and the reader's notice, or `refused` as it was when no
// copy can be made there.
StorageGuardResult OfferToRead(const StoragePlace& place, StorageGuardResult refused,
                               const StoragePlace& copy);

// The page asks (Protocol::StatePath), before it stores a save, whether the storage can still be
// written: the web view's storage takes items in memory whatever the disk beneath it says.
namespace Protocol = Morvanel::UI::Storage::Protocol;

// While the page runs: the folder is probed again for a write and the room a save needs. Off, with the
// line that says why, when it cannot take one now.
StorageGuardResult CheckStorageWritable(const StoragePlace& place);

// The answer to the page's question at its start (Protocol::NoticePath): the guard's Notice.
std::string StorageNoticeText(const std::string& notice);

// The page's answer to Protocol::StatePath: Writable, or Unwritable and the reason in words the
// reader can read.
std::string StorageStateText(const StorageGuardResult& state);

// Once the page has stored a save it asks Protocol::StoredPath with the keys of its items: the web view
// writes its storage to disk when it can, and says nothing when it cannot, so the shell reads the
// database (read-only) until the items are there. Waits up to `patience` for every key of `keys` (a
// Protocol::KeyList) to be in the database on disk: Stored, or NotStored and the reason.
std::string ConfirmStored(const StoragePlace& place, std::string_view keys,
                          std::chrono::milliseconds patience);

// The same for items the page removed (Protocol::RemovedPath): Removed once none of them is in the
// database on disk, or NotRemoved and the reason.
std::string ConfirmRemoved(const StoragePlace& place, std::string_view keys,
                           std::chrono::milliseconds patience);

// The local date and time as "YYYY-MM-DD-HHMMSS".
std::string LocalStamp();

} // namespace shell
