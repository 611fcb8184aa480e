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
            reason};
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

// "<name><suffix>.<label>-<stamp>", with "-2", "-3", ... when a file of that name is there already.
std::string FreeAsideName(const fs::path& database, const std::string& label, const std::string& stamp) {
    std::error_code error;
    for (int n = 1;; ++n) {
        const std::string candidate = "." + label + "-" + (n == 1 ? stamp : stamp + "-" + std::to_string(n));
        bool taken = false;
        for (const fs::path& file : PresentFiles(database))
            taken = taken || fs::exists(file.string() + candidate, error);
        if (!taken) return candidate;
    }
}

// Renames the database and its side files to "<file>.<label>-<stamp>": the aside name of the
// database, or the reason it could not be done.
struct Aside {
    fs::path Database;
    std::optional<std::string> Failure;
};
Aside MoveAside(const fs::path& database, const std::string& label, const std::string& stamp) {
    const std::string aside = FreeAsideName(database, label, stamp);
    for (const fs::path& file : PresentFiles(database)) {
        std::error_code error;
        fs::rename(file, file.string() + aside, error);
        if (error) return {{}, error.message()};
    }
    return {database.string() + aside, std::nullopt};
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
    return StoredKeys(file, SavedGameKeyPrefix);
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
        const fs::path kept = newest.string() + "-" + LocalTime(ModifiedAt(newest), "%Y-%m-%d-%H%M%S");
        fs::rename(newest, fs::exists(kept, error) ? fs::path(kept.string() + "-2") : kept, error);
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

// A store the web view would drop (damaged) or remove (unwritable): it is moved aside whole, and the
// newest sound copy of the saved games (the store itself when only its rights are wrong, else the
// newest sound backup) is put in its place; the reader is told which, or that none could be.
StorageGuardResult Replace(const StoragePlace& place, const fs::path& database, const std::string& finding,
                           const std::string& label, bool storeIsSound, const std::string& stamp) {
    const fs::path restored = database.string() + ".restored.partial";
    std::error_code error;
    std::optional<fs::path> source =
        CopyFirstSound(StoreThenBackups(database, storeIsSound), restored, {Reading::Shared});
    const Aside aside = MoveAside(database, label, stamp);
    if (aside.Failure) {
        fs::remove(restored, error);
        return Off(place.Folder, "the database " + database.string() + " " + finding +
                                     " and cannot be moved aside (" + *aside.Failure + ")");
    }
    std::string line = "vellamore: the saved games' database " + database.string() + " " + finding +
                       "; it is kept whole as " + aside.Database.string();
    if (source) {
        fs::rename(restored, database, error);
        if (error) source.reset();
    }
    const auto told = [](std::string said, std::string notice) {
        StorageGuardResult result;
        result.Lines.push_back(std::move(said));
        result.Notice = std::move(notice);
        return result;
    };
    if (!source)
        return told(
            line + ", and an empty one is started",
            "Your saved games could not be read, so they were kept aside; none could be brought back.");
    if (*source == database)
        return told(
            line + ", and a copy of it that can be written is used",
            "Your saved games could not be written where they were, so they were copied to a new store.");
    return told(
        line + ", and the backup " + source->string() + " is used",
        "Your saved games could not be read, so they were kept aside and brought back from a copy of " +
            CopyDate(*source) + ".");
}

} // namespace

StorageGuardResult GuardStorage(const StoragePlace& place, const std::string& stamp) {
    std::error_code error;
    fs::create_directories(place.Folder, error);
    if (error) return Off(place.Folder, "the saved games' folder cannot be made (" + error.message() + ")");

    const fs::path database = place.Folder / place.DatabaseName;
    const bool present = fs::exists(database, error);
    const std::uintmax_t copy = present ? fs::file_size(database, error) : 0;
    // Room for the backup copy as well.
    if (const auto problem = WriteProblem(place.Folder, place.RoomNeeded + copy))
        return Off(place.Folder, *problem);
    if (!present) return {};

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
            reason};
}

StorageGuardResult CheckStorageWritable(const StoragePlace& place) {
    if (const auto problem = WriteProblem(place.Folder, place.RoomNeeded)) return Off(place.Folder, *problem);
    return {};
}

std::string StorageStateText(const StorageGuardResult& state) {
    return state.Use == StorageUse::ReadWrite ? "writable" : "unwritable: " + state.Reason;
}

std::string ConfirmStored(const StoragePlace& place, std::string_view keys,
                          std::chrono::milliseconds patience) {
    std::set<std::string> wanted;
    for (std::size_t at = 0; at <= keys.size();) {
        const std::size_t end = std::min(keys.find('|', at), keys.size());
        if (end > at) wanted.emplace(keys.substr(at, end - at));
        at = end + 1;
    }
    const fs::path database = place.Folder / place.DatabaseName;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const auto held = SavedGames(database);
        if (HoldsAll(held, std::optional(wanted))) return "stored";
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (const auto problem = WriteProblem(place.Folder, place.RoomNeeded)) return "not stored: " + *problem;
    return "not stored: the saved game did not reach the disk within " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(patience).count()) + " seconds";
}

std::string LocalStamp() {
    return LocalTime(std::time(nullptr), "%Y-%m-%d-%H%M%S");
}

} // namespace shell
