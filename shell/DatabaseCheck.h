#pragma once
// Whether an SQLite database file can be read whole: opened read-only (nothing in it is changed), and
// its quick integrity check run. The web view keeps local storage in such a file; it replaces one it
// cannot read with an empty one, so the shell looks first.
#include <filesystem>
#include <string>

namespace shell {

enum class DatabaseState { Sound, Damaged };

struct DatabaseVerdict {
    DatabaseState State = DatabaseState::Sound;
    // What SQLite found, when damaged ("file is not a database", "database disk image is malformed", ...).
    std::string Finding;
};

// An empty file is a sound, empty database (SQLite starts one in it).
DatabaseVerdict CheckDatabase(const std::filesystem::path& file);

} // namespace shell
