#include "StorageGuard.h"

#include "DatabaseCheck.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <thread>
#include <unistd.h>

namespace shell {
namespace fs = std::filesystem;
namespace {

// The files SQLite keeps beside a database while it is open or after a crash.
constexpr std::array<const char*, 3> SideSuffixes{"-wal", "-shm", "-journal"};
constexpr std::size_t ProbeSize = 64 * 1024;
constexpr const char* BackupSuffix = ".backup";

std::string OffLine(const fs::path& folder, const std::string& reason) {
    return "vellamore: saved games cannot be stored in " + folder.string() + ": " + reason +
           "; saving and restoring are off until it can be written";
}

// Preferences live in the same store: in a run that cannot keep it, what the reader changes in the
// settings is gone when the window closes, and the notice says so.
constexpr const char* SettingsLastTheRun = " Settings changed now are kept only until the window closes.";

StorageGuardResult Off(const fs::path& folder, const std::string& reason) {
    return {StorageUse::Off,
            {OffLine(folder, reason)},
            "No game can be saved or restored: " + reason + "." + SettingsLastTheRun,
            reason,
            {}};
}

// Writes and removes a file of a few blocks: a read-only or full filesystem refuses it.
std::optional<std::string> WriteProbeFails(const fs::path& folder) {
    const fs::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::string(std::strerror(errno));
    const std::vector<char> block(ProbeSize, '\0');
    const bool written =
        ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size()) && ::fsync(fd) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    ::unlink(probe.c_str());
    if (!written || !closed) return std::string(std::strerror(written ? errno : error));
    return std::nullopt;
}

std::vector<fs::path> PresentFiles(const fs::path& database) {
    std::vector<fs::path> files;
    std::error_code error;
    if (fs::exists(database, error)) files.push_back(database);
    for (const char* suffix : SideSuffixes) {
        const fs::path side = database.string() + suffix;
        if (fs::exists(side, error)) files.push_back(side);
    }
    return files;
}

// The first of the database and the folders above it that is a symbolic link to nothing (a disk not
// mounted, a folder removed), with where it points.
struct Link {
    fs::path Link;
    fs::path Target;
};
std::optional<Link> AbsentLink(const fs::path& database) {
    std::error_code error;
    for (fs::path at = database; at.has_relative_path(); at = at.parent_path()) {
        if (fs::exists(at, error)) return std::nullopt;
        if (fs::is_symlink(at, error)) return Link{at, fs::read_symlink(at, error)};
    }
    return std::nullopt;
}

// The web view opens the database and its side files for writing: one it cannot open so is a file it
// gives up on and removes. The reason for the first such file.
std::optional<std::string> WriteRefusal(const fs::path& database) {
    for (const fs::path& file : PresentFiles(database)) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            continue;
        }
        return file.string() + ": " + std::strerror(errno);
    }
    return std::nullopt;
}

// `base` for the first of a kind, "<base>-2", "-3", ... after it.
std::string Numbered(const std::string& base, int n) {
    return n == 1 ? base : base + "-" + std::to_string(n);
}

// "<name><suffix>.<label>-<stamp>", with "-2", "-3", ... when a file of that name is there already.
std::string FreeAsideName(const fs::path& database, const std::string& label, const std::string& stamp) {
    std::error_code error;
    for (int n = 1;; ++n) {
        const std::string candidate = Numbered("." + label + "-" + stamp, n);
        bool taken = fs::exists(database.string() + candidate, error);
        for (const fs::path& file : PresentFiles(database))
            taken = taken || fs::exists(file.string() + candidate, error);
        if (!taken) return candidate;
    }
}

// What is to stand at the database's name once the store is set aside.
enum class Successor { None, Ready };

// Sets the database and its side files aside as "<file>.<label>-<stamp>": the aside name of the
// database, or the reason it could not be done. The side files go first, for a log beside a database
// it was not written for would be read into it. With a Ready successor the database keeps its name
// until the successor is renamed over it (a second name is linked to it first), so a kill at any moment
// leaves the old store or the new one in place, never none.
struct Aside {
    fs::path Database;
    std::optional<std::string> Failure;
};
Aside SetAside(const fs::path& database, const std::string& label, const std::string& stamp,
               Successor successor) {
    const std::string aside = FreeAsideName(database, label, stamp);
    std::error_code error;
    for (const fs::path& file : PresentFiles(database)) {
        if (file == database) continue;
        fs::rename(file, file.string() + aside, error);
        if (error) return {{}, error.message()};
    }
    const fs::path kept = database.string() + aside;
    if (!fs::exists(database, error)) return {kept, std::nullopt};
    // A filesystem without hard links (or a file this user may not link) falls back to a rename; the
    // next start then brings a missing store back from its backup.
    if (successor == Successor::Ready && ::link(database.c_str(), kept.c_str()) == 0)
        return {kept, std::nullopt};
    fs::rename(database, kept, error);
    if (error) return {{}, error.message()};
    return {kept, std::nullopt};
}

// The local date and time of `when` in `format`.
std::string LocalTime(std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    std::array<char, 64> text{};
    std::strftime(text.data(), text.size(), format, &local);
    return text.data();
}

std::time_t ModifiedAt(const fs::path& file) {
    std::error_code error;
    const auto written = fs::last_write_time(file, error);
    if (error) return std::time(nullptr);
    const auto system =
        std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                               written - fs::file_time_type::clock::now());
    return std::chrono::system_clock::to_time_t(system);
}

fs::path NewestBackup(const fs::path& database) {
    return database.string() + BackupSuffix;
}

// Every backup generation, the newest first: "<name>.backup", then "<name>.backup-<date>" by date.
std::vector<fs::path> Backups(const fs::path& database) {
    std::vector<fs::path> older;
    const std::string prefix = database.filename().string() + BackupSuffix + "-";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(database.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // Side files SQLite makes beside a backup it reads are no generation of their own.
        const bool side = std::any_of(SideSuffixes.begin(), SideSuffixes.end(),
                                      [&](const char* suffix) { return name.ends_with(suffix); });
        if (name.starts_with(prefix) && !side && name.find(".partial") == std::string::npos)
            older.push_back(entry.path());
    }
    std::sort(older.begin(), older.end(), [](const fs::path& a, const fs::path& b) { return a > b; });
    std::vector<fs::path> all;
    if (fs::exists(NewestBackup(database), error)) all.push_back(NewestBackup(database));
    all.insert(all.end(), older.begin(), older.end());
    return all;
}

std::optional<std::set<std::string>> SavedGames(const fs::path& file) {
    return StoredKeys(file, SavedGameKeyPrefix());
}

bool HoldsAll(const std::optional<std::set<std::string>>& newer,
              const std::optional<std::set<std::string>>& older) {
    return newer && older && std::includes(newer->begin(), newer->end(), older->begin(), older->end());
}

// An older generation goes only when a newer one holds every saved game it holds; one that cannot be
// read is kept.
void DropCoveredGenerations(const fs::path& database) {
    const std::vector<fs::path> generations = Backups(database);
    std::vector<std::optional<std::set<std::string>>> held;
    for (const fs::path& generation : generations)
        held.push_back(SavedGames(generation));
    for (std::size_t older = 1; older < generations.size(); ++older) {
        const bool covered = std::any_of(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(older),
                                         [&](const auto& newer) { return HoldsAll(newer, held[older]); });
        std::error_code error;
        if (covered) fs::remove(generations[older], error);
    }
}

// Copies the database whole to "<name>.backup" through a ".partial" file, so a failed copy leaves the
// earlier backup as it was. The earlier backup is kept as an older generation unless the copy holds
// every saved game it holds.
std::optional<std::string> BackUp(const fs::path& database) {
    const fs::path newest = NewestBackup(database);
    const fs::path partial = newest.string() + ".partial";
    std::error_code error;
    if (const auto failure = CopyDatabase(database, partial)) {
        fs::remove(partial, error);
        return "no backup of " + database.string() + " could be made (" + *failure + ")";
    }
    if (fs::exists(newest, error) && !HoldsAll(SavedGames(partial), SavedGames(newest))) {
        const std::string dated = newest.string() + "-" + LocalTime(ModifiedAt(newest), "%Y-%m-%d-%H%M%S");
        int n = 1;
        while (fs::exists(Numbered(dated, n), error))
            ++n;
        fs::rename(newest, Numbered(dated, n), error);
        if (error) {
            fs::remove(partial, error);
            return "the backup " + newest.string() + " cannot be kept (" + error.message() + ")";
        }
    }
    fs::rename(partial, newest, error);
    if (error) return "no backup of " + database.string() + " could be made (" + error.message() + ")";
    DropCoveredGenerations(database);
    return std::nullopt;
}

// Whether the folder takes a write and has `needed` free bytes: the reason when it does not.
std::optional<std::string> WriteProblem(const fs::path& folder, std::uintmax_t needed) {
    if (const auto failure = WriteProbeFails(folder))
        return "the saved games' folder cannot be written (" + *failure + ")";
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    if (!error && space.available < needed)
        return "the disk is full (" + std::to_string(space.available / 1024) + " KiB free, " +
               std::to_string(needed / 1024) + " KiB needed)";
    return std::nullopt;
}

// The first of `sources` that is sound, copied to `target` (read in the first of `readings` that can
// read it): the file it came from, or none, with nothing left at `target`.
std::optional<fs::path> CopyFirstSound(const std::vector<fs::path>& sources, const fs::path& target,
                                       std::initializer_list<Reading> readings) {
    std::error_code error;
    for (const fs::path& source : sources) {
        if (!fs::exists(source, error)) continue;
        for (const Reading reading : readings)
            if (CheckDatabase(source, reading).State == DatabaseState::Sound &&
                !CopyDatabase(source, target, reading))
                return source;
    }
    fs::remove(target, error);
    return std::nullopt;
}

// The store itself (when it is to be tried), then its backups, the newest first.
std::vector<fs::path> StoreThenBackups(const fs::path& database, bool withStore) {
    std::vector<fs::path> sources;
    if (withStore) sources.push_back(database);
    const std::vector<fs::path> backups = Backups(database);
    sources.insert(sources.end(), backups.begin(), backups.end());
    return sources;
}

// The date of a backup the saved games were brought back from, as the reader reads it.
std::string CopyDate(const fs::path& backup) {
    return LocalTime(ModifiedAt(backup), "%-d %B %Y, %H:%M");
}

StorageGuardResult Told(std::string line, std::string notice) {
    StorageGuardResult result;
    result.Lines.push_back(std::move(line));
    result.Notice = std::move(notice);
    return result;
}

// A store whose files are gone while a backup of it is there (they were removed, or a kill cut a repair
// short in an older version): the newest sound backup is brought back and the reader is told. A first
// start, without any backup, starts empty and says nothing.
StorageGuardResult BringBack(const StoragePlace& place, const fs::path& database, const std::string& stamp) {
    const std::vector<fs::path> backups = Backups(database);
    if (backups.empty() && PresentFiles(database).empty()) return {};
    const fs::path restored = database.string() + ".restored.partial";
    const std::optional<fs::path> source = CopyFirstSound(backups, restored, {Reading::Shared});
    // Side files left without their database would be read into whatever store comes next.
    const Aside aside = SetAside(database, "orphaned", stamp, Successor::None);
    std::error_code error;
    if (aside.Failure) {
        fs::remove(restored, error);
        return Off(place.Folder, "the files left beside the missing database " + database.string() +
                                     " cannot be moved aside (" + *aside.Failure + ")");
    }
    const std::string line = "vellamore: the saved games' database " + database.string() + " is missing";
    if (source) fs::rename(restored, database, error);
    if (!source || error) {
        fs::remove(restored, error);
        return Told(line + ", and none of its backups can be read; an empty one is started",
                    "Your saved games were missing, and none of their copies could be read.");
    }
    return Told(line + "; the backup " + source->string() + " is used",
                "Your saved games were missing, so they were brought back from a copy of " +
                    CopyDate(*source) + ".");
}

// A store the web view would drop (damaged) or remove (unwritable): it is moved aside whole, and the
// newest sound copy of the saved games (the store itself when only its rights are wrong, else the
// newest sound backup) is put in its place; the reader is told which, or that none could be.
StorageGuardResult Replace(const StoragePlace& place, const fs::path& database, const std::string& finding,
                           const std::string& label, bool storeIsSound, const std::string& stamp) {
    const fs::path restored = database.string() + ".restored.partial";
    std::error_code error;
    std::optional<fs::path> source =
        CopyFirstSound(StoreThenBackups(database, storeIsSound), restored, {Reading::Shared});
    const Aside aside = SetAside(database, label, stamp, source ? Successor::Ready : Successor::None);
    if (aside.Failure) {
        fs::remove(restored, error);
        return Off(place.Folder, "the database " + database.string() + " " + finding +
                                     " and cannot be moved aside (" + *aside.Failure + ")");
    }
    std::string line = "vellamore: the saved games' database " + database.string() + " " + finding +
                       "; it is kept whole as " + aside.Database.string();
    if (source) {
        fs::rename(restored, database, error);
        if (error) {
            source.reset();
            fs::remove(database, error); // the second name of the store set aside
        }
    }
    if (!source)
        return Told(
            line + ", and an empty one is started",
            "Your saved games could not be read, so they were kept aside; none could be brought back.");
    if (*source == database)
        return Told(
            line + ", and a copy of it that can be written is used",
            "Your saved games could not be written where they were, so they were copied to a new store.");
    return Told(
        line + ", and the backup " + source->string() + " is used",
        "Your saved games could not be read, so they were kept aside and brought back from a copy of " +
            CopyDate(*source) + ".");
}

} // namespace

StorageGuardResult StorageOff(const fs::path& folder, const std::string& reason) {
    return Off(folder, reason);
}

StorageGuardResult GuardStorage(const StoragePlace& place, const std::string& stamp) {
    std::error_code error;
    const fs::path database = place.Folder / place.DatabaseName;
    // The web view would remove such a link and start an empty store in its place.
    if (const auto link = AbsentLink(database)) {
        StorageGuardResult off =
            Off(place.Folder, "their store is on a disk or in a folder that is not there now");
        off.Detail = link->Link.string() + " is a link to " + link->Target.string() + ", which is not there";
        off.Lines.front() += " (" + off.Detail + ")";
        return off;
    }
    fs::create_directories(place.Folder, error);
    if (error) return Off(place.Folder, "the saved games' folder cannot be made (" + error.message() + ")");

    const bool present = fs::exists(database, error);
    const std::uintmax_t copy = present ? fs::file_size(database, error) : 0;
    // Room for the backup copy as well.
    if (const auto problem = WriteProblem(place.Folder, place.RoomNeeded + copy))
        return Off(place.Folder, *problem);
    if (!present) return BringBack(place, database, stamp);

    const DatabaseVerdict verdict = CheckDatabase(database);
    const bool sound = verdict.State == DatabaseState::Sound;
    if (const auto refusal = WriteRefusal(database))
        return Replace(place, database, "cannot be written by this user (" + *refusal + ")", "unwritable",
                       sound, stamp);
    if (!sound)
        return Replace(place, database, "is damaged (" + verdict.Finding + ")", "damaged", false, stamp);
    if (const auto failure = BackUp(database)) return Off(place.Folder, *failure);
    return {};
}

StorageGuardResult OfferToRead(const StoragePlace& place, StorageGuardResult refused,
                               const StoragePlace& copy) {
    if (refused.Use != StorageUse::Off) return refused;
    const fs::path database = place.Folder / place.DatabaseName;
    std::error_code error;
    const bool present = fs::exists(database, error);
    const std::uintmax_t size = present ? fs::file_size(database, error) : 0;
    fs::create_directories(copy.Folder, error);
    if (error || WriteProblem(copy.Folder, copy.RoomNeeded + size)) return refused;
    const fs::path target = copy.Folder / copy.DatabaseName;
    // The folder cannot be written, so SQLite may not be able to read a log beside the store there.
    const std::optional<fs::path> source =
        CopyFirstSound(StoreThenBackups(database, true), target, {Reading::Shared, Reading::Unchanging});

    const std::string& reason = refused.Reason;
    std::string line = "vellamore: saved games cannot be stored in " + place.Folder.string() + ": " + reason;
    if (!refused.Detail.empty()) line += " (" + refused.Detail + ")";
    std::string notice;
    if (source == database) {
        line += "; the web view reads a copy of them (" + target.string() + ")";
        notice = "Your saved games can be restored, but no game can be saved: " + reason + ".";
    } else if (source) {
        line +=
            "; the web view reads a copy of the backup " + source->string() + " (" + target.string() + ")";
        notice = "Your saved games could not be read, so they were brought back from a copy of " +
                 CopyDate(*source) + "; they can be restored, but no game can be saved: " + reason + ".";
    } else if (present) {
        line += "; none of its saved games can be read, and the web view starts on an empty store";
        notice =
            "Your saved games could not be read, and none could be brought back; no game can be saved: " +
            reason + ".";
    } else {
        line += "; the web view starts on an empty store";
        notice = "No game can be saved: " + reason + ".";
    }
    return {StorageUse::ReadOnly,
            {line + ", and every save is refused this run"},
            notice + SettingsLastTheRun,
            reason,
            refused.Detail};
}

StorageGuardResult CheckStorageWritable(const StoragePlace& place) {
    if (const auto problem = WriteProblem(place.Folder, place.RoomNeeded)) return Off(place.Folder, *problem);
    return {};
}

const std::string& SavedGameKeyPrefix() {
    static const std::string prefix = Protocol::SavedGameKeyPrefix(VELLAMORE_SAVE_GAME_DIRECTORY);
    return prefix;
}

std::string StorageNoticeText(const std::string& notice) {
    return notice.empty() ? std::string() : Protocol::Answer(Protocol::Notice, notice);
}

std::string StorageStateText(const StorageGuardResult& state) {
    return state.Use == StorageUse::ReadWrite ? Protocol::Answer(Protocol::Writable)
                                              : Protocol::Answer(Protocol::Unwritable, state.Reason);
}

namespace {

enum class Wanted { Present, Absent };

// Reads the database (read-only) until every key of `keys` is there (or none is), for up to `patience`:
// whether it came to be so, and otherwise why, when the folder says why.
struct Outcome {
    bool Reached = false;
    std::optional<std::string> Problem;
};
Outcome WaitForKeys(const StoragePlace& place, std::string_view keys, Wanted wanted,
                    std::chrono::milliseconds patience) {
    const std::vector<std::string> list = Protocol::KeysOf(keys);
    const std::set<std::string> expected(list.begin(), list.end());
    const fs::path database = place.Folder / place.DatabaseName;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const auto held = SavedGames(database);
        const bool reached =
            wanted == Wanted::Present
                ? HoldsAll(held, std::optional(expected))
                : held && std::none_of(expected.begin(), expected.end(),
                                       [&](const std::string& key) { return held->contains(key); });
        if (reached) return {true, std::nullopt};
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {false, WriteProblem(place.Folder, place.RoomNeeded)};
}

std::string Seconds(std::chrono::milliseconds patience) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(patience).count()) + " seconds";
}

} // namespace

std::string ConfirmStored(const StoragePlace& place, std::string_view keys,
                          std::chrono::milliseconds patience) {
    const Outcome outcome = WaitForKeys(place, keys, Wanted::Present, patience);
    if (outcome.Reached) return Protocol::Answer(Protocol::Stored);
    return Protocol::Answer(
        Protocol::NotStored,
        outcome.Problem.value_or("the saved game did not reach the disk within " + Seconds(patience)));
}

std::string ConfirmRemoved(const StoragePlace& place, std::string_view keys,
                           std::chrono::milliseconds patience) {
    const Outcome outcome = WaitForKeys(place, keys, Wanted::Absent, patience);
    if (outcome.Reached) return Protocol::Answer(Protocol::Removed);
    return Protocol::Answer(
        Protocol::NotRemoved,
        outcome.Problem.value_or("the deletion did not reach the disk within " + Seconds(patience)));
}

std::string LocalStamp() {
    return LocalTime(std::time(nullptr), "%Y-%m-%d-%H%M%S");
}

} // namespace shell
