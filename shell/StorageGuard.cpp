#include "StorageGuard.h"

#include "DatabaseCheck.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace shell {
namespace fs = std::filesystem;
namespace {

// The files SQLite keeps beside a database while it is open or after a crash.
constexpr std::array<const char*, 3> SideSuffixes{"-wal", "-shm", "-journal"};
constexpr std::size_t ProbeSize = 64 * 1024;

std::string OffLine(const fs::path& folder, const std::string& reason) {
    return "vellamore: saved games cannot be stored in " + folder.string() + ": " + reason +
           "; saving and restoring are off until it can be written";
}

StorageGuardResult Off(const fs::path& folder, const std::string& reason) {
    return {StorageUse::Off, {OffLine(folder, reason)}};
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

std::vector<std::pair<fs::path, std::string>> PresentFiles(const fs::path& database) {
    std::vector<std::pair<fs::path, std::string>> files;
    std::error_code error;
    if (fs::exists(database, error)) files.emplace_back(database, "");
    for (const char* suffix : SideSuffixes) {
        const fs::path side = database.string() + suffix;
        if (fs::exists(side, error)) files.emplace_back(side, suffix);
    }
    return files;
}

// "<name><suffix>.damaged-<stamp>", with "-2", "-3", ... when a file of that name is there already.
std::string FreeAsideStamp(const fs::path& database, const std::string& stamp) {
    std::error_code error;
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? stamp : stamp + "-" + std::to_string(n);
        bool taken = false;
        for (const auto& [file, suffix] : PresentFiles(database))
            taken = taken || fs::exists(file.string() + ".damaged-" + candidate, error);
        if (!taken) return candidate;
    }
}

StorageGuardResult MoveAside(const StoragePlace& place, const fs::path& database, const std::string& finding,
                             const std::string& stamp) {
    const std::string aside = ".damaged-" + FreeAsideStamp(database, stamp);
    for (const auto& [file, suffix] : PresentFiles(database)) {
        std::error_code error;
        fs::rename(file, file.string() + aside, error);
        if (error)
            return Off(place.Folder, "the database " + database.string() + " is damaged (" + finding +
                                         ") and cannot be moved aside (" + error.message() + ")");
    }
    return {StorageUse::ReadWrite,
            {"vellamore: the saved games' database " + database.string() + " is damaged (" + finding +
             "); it is kept whole as " + database.string() + aside + ", and an empty one is started"}};
}

// Copies the database and its side files to "<file>.backup" through ".partial" copies, so a failed
// copy leaves the earlier backup as it was; side-file backups of an earlier state are removed.
std::optional<std::string> BackUp(const fs::path& database) {
    const auto files = PresentFiles(database);
    std::error_code error;
    for (const auto& [file, suffix] : files) {
        fs::copy_file(file, file.string() + ".backup.partial", fs::copy_options::overwrite_existing, error);
        if (error) {
            for (const auto& [partial, unused] : files)
                fs::remove(partial.string() + ".backup.partial", error);
            return "no backup of " + file.string() + " could be made";
        }
    }
    for (const char* suffix : SideSuffixes)
        fs::remove(database.string() + suffix + ".backup", error);
    for (const auto& [file, suffix] : files) {
        fs::rename(file.string() + ".backup.partial", file.string() + ".backup", error);
        if (error) return "no backup of " + file.string() + " could be made (" + error.message() + ")";
    }
    return std::nullopt;
}

// Whether the folder takes a write and has `needed` free bytes: the reason when it does not.
std::optional<std::string> WriteProblem(const fs::path& folder, std::uintmax_t needed) {
    if (const auto failure = WriteProbeFails(folder))
        return "the folder cannot be written (" + *failure + ")";
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    if (!error && space.available < needed)
        return "the disk is full (" + std::to_string(space.available / 1024) + " KiB free, " +
               std::to_string(needed / 1024) + " KiB needed)";
    return std::nullopt;
}

} // namespace

StorageGuardResult GuardStorage(const StoragePlace& place, const std::string& stamp) {
    std::error_code error;
    fs::create_directories(place.Folder, error);
    if (error) return Off(place.Folder, "the folder cannot be made (" + error.message() + ")");

    const fs::path database = place.Folder / place.DatabaseName;
    const bool present = fs::exists(database, error);
    const std::uintmax_t copy = present ? fs::file_size(database, error) : 0;
    // Room for the backup copy as well.
    if (const auto problem = WriteProblem(place.Folder, place.RoomNeeded + copy))
        return Off(place.Folder, *problem);
    if (!present) return {};

    const DatabaseVerdict verdict = CheckDatabase(database);
    if (verdict.State == DatabaseState::Damaged) return MoveAside(place, database, verdict.Finding, stamp);
    if (const auto failure = BackUp(database)) return Off(place.Folder, *failure);
    return {};
}

StorageGuardResult CheckStorageWritable(const StoragePlace& place) {
    if (const auto problem = WriteProblem(place.Folder, place.RoomNeeded)) return Off(place.Folder, *problem);
    return {};
}

std::string StorageStateText(StorageUse use) {
    return use == StorageUse::ReadWrite ? "writable" : "unwritable";
}

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d-%H%M%S", &local);
    return text.data();
}

} // namespace shell
