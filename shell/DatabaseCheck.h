#pragma once
// What the shell asks of an SQLite database file before the web view opens it: whether it can be read
// whole and is the web view's own (opened read-only, so nothing in it is changed: the quick integrity
// check, then the table the web view keeps its items in), which item keys it holds, and a consolidated
// copy of it. The web view drops a table that is not its own and replaces a file it cannot read with an
// empty one, so the shell looks first.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace shell {

enum class DatabaseState { Sound, Damaged };

struct DatabaseVerdict {
    DatabaseState State = DatabaseState::Sound;
    // What was found, when damaged ("file is not a database", "database disk image is malformed", "its
    // table ItemTable is not the web view's: ...").
    std::string Finding;
};

// The table the web view keeps a page's local-storage items in, as the web view (WebKitGTK 4.1) makes
// it; a table of that name made any other way is dropped, with every item in it, when the view opens
// the database.
constexpr std::string_view ItemTableName = "ItemTable";
constexpr std::string_view ItemTableSchema =
    "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB NOT NULL ON CONFLICT FAIL)";

// How a database file is read. Shared: as every reader does, with its write-ahead log, whose index file
// SQLite makes beside it when it is missing. Unchanging: as it stands, without its write-ahead log, for
// a file in a folder that cannot be written (read-only, full), where that index cannot be made.
enum class Reading { Shared, Unchanging };

// An empty file is a sound, empty database (SQLite starts one in it), and so is a database without
// any table; one with tables but without the item table is not the web view's.
DatabaseVerdict CheckDatabase(const std::filesystem::path& file, Reading reading = Reading::Shared);

// The keys of the items whose key begins with `prefix`; none when the database cannot be read.
std::optional<std::set<std::string>> StoredKeys(const std::filesystem::path& file, std::string_view prefix);

// Writes to `to` (replaced) one database file, in the rollback journal mode, holding everything `from`
// holds, its write-ahead log included unless it is read Unchanging; `from` is read only. The reason when
// it cannot.
std::optional<std::string> CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to,
                                        Reading reading = Reading::Shared);

} // namespace shell
