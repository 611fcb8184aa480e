// The storage database is looked at before the web view opens it: a sound one is copied to a backup, a
// damaged one is moved aside whole, and a folder that cannot be made, written or has no room turns the
// page's storage off. Each case on a database made here with the web view's table.
#include "DatabaseCheck.h"
#include "StorageGuard.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr const char* Name = "vellamore_app_0.localstorage";
constexpr const char* Stamp = "2026-12-16-120000";
// What every notice of a run that cannot keep the store ends with.
constexpr const char* SettingsLastTheRun = " Settings changed now are kept only until the window closes.";

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A database as the web view writes it: ItemTable with a few saves' worth of items.
void MakeDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB NOT NULL "
                           "ON CONFLICT FAIL);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                           "INSERT INTO ItemTable SELECT 'VEA_save' || i, randomblob(3000) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

using Items = std::map<std::string, std::string>;

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

std::string SaveKey(const std::string& name) {
    return shell::SavedGameKeyPrefix() + name + ".lvt";
}

// A store holding a preference item and a record for each of `saves`.
void MakeSaves(const fs::path& file, const std::vector<std::string>& saves) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    Exec(db, std::string(shell::ItemTableSchema) + ";");
    Exec(db, "INSERT INTO ItemTable VALUES ('VEA_VellamoreSettings', x'41');");
    for (const std::string& save : saves)
        Exec(db, "INSERT INTO ItemTable VALUES ('" + SaveKey(save) + "', randomblob(500));");
    sqlite3_close(db);
}

void AddSave(const fs::path& file, const std::string& save) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    Exec(db, "INSERT INTO ItemTable VALUES ('" + SaveKey(save) + "', randomblob(500));");
    sqlite3_close(db);
}

// A store in the web view's journal mode whose last save is still in its write-ahead log: the files are
// copied while the log is open, as a crash leaves them.
void MakeDatabaseWithLog(const fs::path& file) {
    const fs::path work = file.string() + ".making";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(work.c_str(), &db), SQLITE_OK);
    Exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
    Exec(db, std::string(shell::ItemTableSchema) + ";");
    Exec(db, "INSERT INTO ItemTable VALUES ('" + SaveKey("in-log") + "', randomblob(5000));");
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::copy_file(work.string() + suffix, file.string() + suffix, fs::copy_options::overwrite_existing);
    sqlite3_close(db);
    fs::remove(work);
}

Items ItemsOf(const fs::path& file) {
    Items items;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM ItemTable", -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                items[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                    std::string(static_cast<const char*>(sqlite3_column_blob(statement, 1)),
                                static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return items;
}

std::vector<std::string> SavesOf(const fs::path& file) {
    std::vector<std::string> saves;
    const std::string prefix = shell::SavedGameKeyPrefix();
    for (const auto& [key, value] : ItemsOf(file))
        if (key.starts_with(prefix))
            saves.push_back(key.substr(prefix.size(), key.size() - prefix.size() - 4));
    return saves;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Each StorageUse as one letter, in their order, across the pipe from the child.
constexpr const char* UseLetters = "RWO";

// The result of `guard` as an ordinary user meets it: root may write any file, so a test run as root
// drops to the user "nobody" in a child process, which owns the test's folder.
template <class Guarding> shell::StorageGuardResult AsOrdinaryUser(const fs::path& root, Guarding guard) {
    if (::geteuid() != 0) return guard();
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        std::string text = "!";
        if (dropped) {
            const shell::StorageGuardResult result = guard();
            text = std::string(1, UseLetters[static_cast<std::size_t>(result.Use)]) + result.Notice;
            for (const std::string& line : result.Lines)
                text += '\n' + line;
        }
        const bool sent = ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(text.empty() || text[0] == '!') << "could not run as an ordinary user";
    shell::StorageGuardResult result;
    if (text.empty()) return result;
    result.Use = static_cast<shell::StorageUse>(std::string_view(UseLetters).find(text[0]));
    std::size_t end = text.find('\n');
    result.Notice = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    while (end != std::string::npos) {
        const std::size_t next = text.find('\n', end + 1);
        result.Lines.push_back(
            text.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1));
        end = next;
    }
    (void)root;
    return result;
}

// Gives the tree to the user "nobody" when the test runs as root.
void GiveToOrdinaryUser(const fs::path& root) {
    if (::geteuid() != 0) return;
    EXPECT_EQ(::chown(root.c_str(), 65534, 65534), 0);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
}

class StorageGuard : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vellamore-storage-guard-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(Folder());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Folder() const { return root_ / "data" / "localstorage"; }
    fs::path Database() const { return Folder() / Name; }
    fs::path Backup() const { return Database().string() + ".backup"; }
    std::vector<fs::path> BackupFiles() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(Folder()))
            if (const std::string name = entry.path().filename().string();
                name.starts_with(std::string(Name) + ".backup") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                files.push_back(entry.path());
        return files;
    }
    std::size_t Generations() const { return BackupFiles().size(); }
    bool InSomeGeneration(const std::string& save) const {
        for (const fs::path& file : BackupFiles()) {
            const std::vector<std::string> saves = SavesOf(file);
            if (std::find(saves.begin(), saves.end(), save) != saves.end()) return true;
        }
        return false;
    }
    shell::StorageGuardResult Guard(std::uintmax_t room = 0) const {
        return shell::GuardStorage({Folder(), Name, room}, Stamp);
    }

    fs::path root_;
};

TEST_F(StorageGuard, ASoundDatabaseIsCopiedWholeToOneBackup) {
    MakeDatabase(Database());
    Write(Database().string() + "-wal", "log");
    const std::string before = Contents(Database());
    const Items items = ItemsOf(Database());
    const shell::StorageGuardResult result = Guard();
    EXPECT_EQ(result.Use, shell::StorageUse::ReadWrite);
    EXPECT_TRUE(result.Lines.empty());
    EXPECT_TRUE(result.Notice.empty());
    EXPECT_EQ(Contents(Database()), before);
    EXPECT_EQ(ItemsOf(Backup()), items);
    EXPECT_EQ(shell::CheckDatabase(Backup()).State, shell::DatabaseState::Sound);

    // The next start's backup replaces this one: it holds every saved game the first held.
    AddSave(Database(), "new");
    EXPECT_EQ(Guard().Use, shell::StorageUse::ReadWrite);
    EXPECT_EQ(ItemsOf(Backup()), ItemsOf(Database()));
    EXPECT_EQ(Generations(), 1u);
    EXPECT_FALSE(fs::exists(Backup().string() + ".partial"));
}

// The items of the log are in the backup too, and in the copy that replaces a store it cannot write.
TEST_F(StorageGuard, TheBackupHoldsWhatTheWriteAheadLogHolds) {
    MakeDatabaseWithLog(Database());
    ASSERT_TRUE(fs::exists(Database().string() + "-wal"));
    const Items items = ItemsOf(Database());
    ASSERT_TRUE(items.contains(shell::SavedGameKeyPrefix() + "in-log.lvt"));
    EXPECT_EQ(Guard().Use, shell::StorageUse::ReadWrite);
    EXPECT_EQ(ItemsOf(Backup()), items);
    EXPECT_FALSE(fs::exists(Backup().string() + "-wal"));
}

// A backup is replaced only by a store holding every saved game it holds; an older generation goes
// once a newer one holds all of its own.
TEST_F(StorageGuard, BackupsOnlyGrowSafer) {
    struct Case {
        const char* What;
        std::vector<std::string> Backup; // saves in the backup
        std::vector<std::string> Store;  // saves in the store at the start
        std::vector<std::string> Then;   // saves in the store at the start after that
        std::size_t GenerationsAfterFirst;
        std::size_t GenerationsAfterThen;
    };
    const Case cases[] = {
        {"a store with one save more", {"a", "b"}, {"a", "b", "c"}, {"a", "b", "c"}, 1, 1},
        {"an empty store after a loss", {"a", "b"}, {}, {}, 2, 2},
        {"the saves come back", {"a", "b"}, {}, {"a", "b"}, 2, 1},
        {"one save deleted", {"a", "b"}, {"a"}, {"a", "c"}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        MakeSaves(Backup(), c.Backup);
        fs::last_write_time(Backup(), fs::last_write_time(Backup()) - std::chrono::hours(30));
        MakeSaves(Database(), c.Store);
        ASSERT_EQ(Guard().Use, shell::StorageUse::ReadWrite);
        EXPECT_EQ(SavesOf(Backup()), Sorted(c.Store));
        EXPECT_EQ(Generations(), c.GenerationsAfterFirst);
        // Every save the first backup held is still in some generation.
        for (const std::string& save : c.Backup)
            EXPECT_TRUE(InSomeGeneration(save)) << save;

        fs::remove(Database());
        MakeSaves(Database(), c.Then);
        ASSERT_EQ(Guard().Use, shell::StorageUse::ReadWrite);
        EXPECT_EQ(Generations(), c.GenerationsAfterThen);
        for (const std::string& save : c.Backup)
            EXPECT_TRUE(InSomeGeneration(save)) << save;
    }
}

// Each damage the web view would answer with an empty store; the file is kept whole beside the new one.
TEST_F(StorageGuard, ADamagedDatabaseIsMovedAsideWholeAndSaid) {
    struct Case {
        const char* Damage;
        void (*Apply)(const fs::path&);
    };
    const Case cases[] = {
        {"header overwritten",
         [](const fs::path& f) {
             std::fstream(f, std::ios::in | std::ios::out | std::ios::binary) << std::string(25, 'x');
         }},
        {"cut to 8 KiB", [](const fs::path& f) { fs::resize_file(f, 8192); }},
        {"not a database", [](const fs::path& f) { Write(f, std::string(5000, 'z')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Damage);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        MakeDatabase(Database());
        c.Apply(Database());
        Write(Database().string() + "-wal", "log");
        const std::string damaged = Contents(Database());
        const shell::StorageGuardResult result = Guard();
        EXPECT_EQ(result.Use, shell::StorageUse::ReadWrite);
        const fs::path aside = Database().string() + ".damaged-" + Stamp;
        EXPECT_FALSE(fs::exists(Database()));
        EXPECT_EQ(Contents(aside), damaged);
        EXPECT_EQ(Contents(Database().string() + "-wal.damaged-" + Stamp), "log");
        ASSERT_EQ(result.Lines.size(), 1u);
        EXPECT_NE(result.Lines[0].find("is damaged"), std::string::npos) << result.Lines[0];
        EXPECT_NE(result.Lines[0].find(aside.string()), std::string::npos) << result.Lines[0];
    }
}

std::string QuickCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string answer;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return answer;
}

// A table the web view would drop with every item in it, though the integrity check finds nothing wrong.
TEST_F(StorageGuard, AnItemTableThatIsNotTheWebViewsOwnIsDamage) {
    struct Case {
        const char* Change;
        const char* Edit; // applied to the schema with writable_schema on
        const char* Finding;
    };
    const Case cases[] = {
        {"a column renamed", "UPDATE sqlite_master SET sql = replace(sql, 'key TEXT', 'kez TEXT')",
         "is not the web view's"},
        {"a letter of a rule changed", "UPDATE sqlite_master SET sql = replace(sql, 'REPLACE', 'REPLACe')",
         "is not the web view's"},
        {"a column's type changed", "UPDATE sqlite_master SET sql = replace(sql, 'value BLOB', 'value BLOc')",
         "is not the web view's"},
        {"the table renamed",
         "UPDATE sqlite_master SET sql = replace(sql, 'ItemTable', 'ItemTablf'), "
         "name = replace(name, 'ItemTable', 'ItemTablf'), tbl_name = 'ItemTablf'",
         "has no table ItemTable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Change);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        MakeSaves(Database(), {"a", "b", "c"});
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
        Exec(db, std::string("PRAGMA writable_schema=ON; ") + c.Edit + ";");
        sqlite3_close(db);
        ASSERT_EQ(QuickCheck(Database()), "ok");
        const std::string changed = Contents(Database());

        const shell::DatabaseVerdict verdict = shell::CheckDatabase(Database());
        EXPECT_EQ(verdict.State, shell::DatabaseState::Damaged);
        EXPECT_NE(verdict.Finding.find(c.Finding), std::string::npos) << verdict.Finding;
        const shell::StorageGuardResult result = Guard();
        EXPECT_EQ(result.Use, shell::StorageUse::ReadWrite);
        EXPECT_EQ(Contents(Database().string() + ".damaged-" + Stamp), changed);
        EXPECT_FALSE(fs::exists(Database()));
        EXPECT_NE(result.Notice.find("none could be brought back"), std::string::npos) << result.Notice;
    }
}

// The reader is not left with an empty store while a sound copy of the saves exists; the damaged
// backup is kept too.
TEST_F(StorageGuard, ADamagedStoreStartsOnTheNewestSoundBackup) {
    const fs::path older = Backup().string() + "-2026-12-01-100000";
    MakeSaves(older, {"a", "b"});
    Write(Backup(), "a backup damaged since");
    Write(Database(), std::string(5000, 'z'));
    const shell::StorageGuardResult result = Guard();
    EXPECT_EQ(result.Use, shell::StorageUse::ReadWrite);
    EXPECT_EQ(SavesOf(Database()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Contents(Database().string() + ".damaged-" + Stamp), std::string(5000, 'z'));
    EXPECT_EQ(Contents(Backup()), "a backup damaged since");
    EXPECT_EQ(SavesOf(older), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(result.Lines.size(), 1u);
    EXPECT_NE(result.Lines[0].find("the backup " + older.string() + " is used"), std::string::npos)
        << result.Lines[0];
    EXPECT_NE(result.Notice.find("brought back from a copy of "), std::string::npos) << result.Notice;

    // Side files SQLite left beside a backup it read are not taken for generations.
    Write(Backup().string() + "-wal", "");
    Write(Backup().string() + "-shm", "");
    // The next, normal start keeps every generation that holds something the new backup lacks.
    EXPECT_EQ(Guard().Use, shell::StorageUse::ReadWrite);
    EXPECT_EQ(SavesOf(Backup()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(InSomeGeneration("a"));
    std::size_t damagedKept = 0;
    for (const fs::path& file : BackupFiles())
        damagedKept += Contents(file) == "a backup damaged since";
    EXPECT_EQ(damagedKept, 1u);
    EXPECT_TRUE(fs::exists(Backup().string() + "-wal"));
    EXPECT_TRUE(fs::exists(Backup().string() + "-shm"));
}

// The web view removes a database it cannot write: as the reader's own user, a store with a file that
// user cannot write is moved aside whole and a copy the user owns is used; a folder the user cannot
// write leaves everything as it was.
TEST_F(StorageGuard, AStoreThisUserCannotWriteIsNeverHandedToTheWebView) {
    struct Case {
        const char* What;
        void (*Apply)(const fs::path& database);
        bool RootOnly;
        shell::StorageUse Use;
    };
    const Case cases[] = {
        {"the database read-only",
         [](const fs::path& db) {
             fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         false, shell::StorageUse::ReadWrite},
        {"its log owned by root",
         [](const fs::path& db) { EXPECT_EQ(::chown((db.string() + "-wal").c_str(), 0, 0), 0); }, true,
         shell::StorageUse::ReadWrite},
        {"the folder read-only",
         [](const fs::path& db) {
             fs::permissions(db.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         false, shell::StorageUse::Off},
    };
    for (const Case& c : cases) {
        if (c.RootOnly && ::geteuid() != 0) continue;
        SCOPED_TRACE(c.What);
        fs::permissions(Folder(), fs::perms::owner_all);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        MakeDatabaseWithLog(Database());
        const Items items = ItemsOf(Database());
        const std::string before = Contents(Database());
        GiveToOrdinaryUser(root_);
        c.Apply(Database());
        const shell::StorageGuardResult result = AsOrdinaryUser(root_, [this] { return Guard(); });
        fs::permissions(Folder(), fs::perms::owner_all);
        EXPECT_EQ(result.Use, c.Use);
        ASSERT_EQ(result.Lines.size(), 1u);
        if (c.Use == shell::StorageUse::Off) {
            EXPECT_EQ(Contents(Database()), before);
            EXPECT_NE(result.Lines[0].find("cannot be written"), std::string::npos) << result.Lines[0];
            continue;
        }
        const fs::path aside = Database().string() + ".unwritable-" + Stamp;
        EXPECT_EQ(Contents(aside), before);
        EXPECT_TRUE(fs::exists(Database().string() + "-wal.unwritable-" + Stamp));
        EXPECT_EQ(ItemsOf(Database()), items);
        EXPECT_NE(result.Lines[0].find("cannot be written by this user"), std::string::npos)
            << result.Lines[0];
        EXPECT_NE(result.Lines[0].find("it is kept whole as " + aside.string()), std::string::npos)
            << result.Lines[0];
        EXPECT_FALSE(result.Notice.empty());
    }
}

TEST_F(StorageGuard, ASecondDamagedDatabaseOfTheSameSecondTakesAFreeName) {
    Write(Database(), "first damaged");
    Guard();
    Write(Database(), "second damaged");
    Guard();
    EXPECT_EQ(Contents(Database().string() + ".damaged-" + Stamp), "first damaged");
    EXPECT_EQ(Contents(Database().string() + ".damaged-" + Stamp + "-2"), "second damaged");
}

TEST_F(StorageGuard, AnEmptyOrMissingDatabaseIsANewStore) {
    EXPECT_EQ(Guard().Use, shell::StorageUse::ReadWrite);
    Write(Database(), "");
    EXPECT_EQ(shell::CheckDatabase(Database()).State, shell::DatabaseState::Sound);
    const shell::StorageGuardResult result = Guard();
    EXPECT_EQ(result.Use, shell::StorageUse::ReadWrite);
    EXPECT_TRUE(result.Lines.empty());
    EXPECT_TRUE(fs::exists(Database()));
}

TEST_F(StorageGuard, AFolderThatCannotBeMadeOrHasNoRoomTurnsStorageOffAndSaysWhy) {
    MakeDatabase(Database());
    const std::string before = Contents(Database());
    const shell::StorageGuardResult full = Guard(std::uintmax_t{1} << 62);
    EXPECT_EQ(full.Use, shell::StorageUse::Off);
    ASSERT_EQ(full.Lines.size(), 1u);
    EXPECT_NE(full.Lines[0].find("the disk is full"), std::string::npos) << full.Lines[0];
    EXPECT_NE(full.Lines[0].find("saving and restoring are off"), std::string::npos) << full.Lines[0];
    // The reader is told too, on the cover, where a refused save says only "Save failed.".
    EXPECT_EQ(full.Notice, "No game can be saved or restored: " + full.Reason + "." + SettingsLastTheRun);
    EXPECT_EQ(Contents(Database()), before);

    Write(root_ / "file", "a file where the folder would be");
    const shell::StorageGuardResult unmade =
        shell::GuardStorage({root_ / "file" / "localstorage", Name, 0}, Stamp);
    EXPECT_EQ(unmade.Use, shell::StorageUse::Off);
    ASSERT_EQ(unmade.Lines.size(), 1u);
    EXPECT_NE(unmade.Lines[0].find("cannot be made"), std::string::npos) << unmade.Lines[0];
}

// A store that cannot be written this run is still read: the web view gets a copy of its saved games in
// a place of the run's own, the reader is told that saving is refused and why, and the store, its
// backups and its folder are left as they were.
TEST_F(StorageGuard, AStoreThatCannotBeWrittenIsReadFromACopy) {
    struct Case {
        const char* What;
        void (*Make)(const fs::path& database);
        std::vector<std::string> Copied; // the saved games the copy holds
        const char* Line;
        const char* Notice;
    };
    const Case cases[] = {
        {"a sound store",
         [](const fs::path& db) {
             MakeSaves(db, {"a", "b"});
         },
         {"a", "b"},
         "; the web view reads a copy of them (",
         "Your saved games can be restored, but no game can be saved: "},
        {"a damaged store with a sound backup",
         [](const fs::path& db) {
             MakeSaves(db.string() + ".backup", {"a"});
             Write(db, std::string(5000, 'z'));
         },
         {"a"},
         "; the web view reads a copy of the backup ",
         "Your saved games could not be read, so they were brought back from a copy of "},
        {"a damaged store without a backup",
         [](const fs::path& db) { Write(db, std::string(5000, 'z')); },
         {},
         "none of its saved games can be read",
         "Your saved games could not be read, and none could be brought back; no game can be saved: "},
        {"no store",
         [](const fs::path&) {},
         {},
         "the web view starts on an empty store",
         "No game can be saved: "},
    };
    const fs::path copyFolder = root_ / "run" / "localstorage";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(root_);
        fs::create_directories(Folder());
        c.Make(Database());
        std::map<fs::path, std::string> before;
        for (const auto& entry : fs::directory_iterator(Folder()))
            before[entry.path()] = Contents(entry.path());
        // The disk has no room for a save.
        const shell::StorageGuardResult refused = Guard(std::uintmax_t{1} << 62);
        ASSERT_EQ(refused.Use, shell::StorageUse::Off);
        const shell::StorageGuardResult result =
            shell::OfferToRead({Folder(), Name, 0}, refused, {copyFolder, Name, 0});
        EXPECT_EQ(result.Use, shell::StorageUse::ReadOnly);
        EXPECT_EQ(result.Reason, refused.Reason);
        EXPECT_TRUE(result.Reason.starts_with("the disk is full")) << result.Reason;
        ASSERT_EQ(result.Lines.size(), 1u);
        EXPECT_NE(result.Lines[0].find("saved games cannot be stored in " + Folder().string() +
                                       ": the disk is full"),
                  std::string::npos)
            << result.Lines[0];
        EXPECT_NE(result.Lines[0].find(c.Line), std::string::npos) << result.Lines[0];
        EXPECT_TRUE(result.Lines[0].ends_with("every save is refused this run")) << result.Lines[0];
        EXPECT_TRUE(result.Notice.starts_with(c.Notice)) << result.Notice;
        EXPECT_TRUE(result.Notice.ends_with(result.Reason + "." + SettingsLastTheRun)) << result.Notice;
        EXPECT_EQ(SavesOf(copyFolder / Name), c.Copied);
        std::map<fs::path, std::string> after;
        for (const auto& entry : fs::directory_iterator(Folder()))
            after[entry.path()] = Contents(entry.path());
        EXPECT_EQ(after, before);
    }

    // No room for the copy either: storage stays off, as the guard said.
    MakeSaves(Database(), {"a"});
    const shell::StorageGuardResult refused = Guard(std::uintmax_t{1} << 62);
    const shell::StorageGuardResult off =
        shell::OfferToRead({Folder(), Name, 0}, refused, {copyFolder, Name, std::uintmax_t{1} << 62});
    EXPECT_EQ(off.Use, shell::StorageUse::Off);
    EXPECT_EQ(off.Lines, refused.Lines);
    EXPECT_EQ(off.Notice, refused.Notice);
    // A store that can be written is no business of it.
    const shell::StorageGuardResult sound =
        shell::OfferToRead({Folder(), Name, 0}, Guard(), {copyFolder, Name, 0});
    EXPECT_EQ(sound.Use, shell::StorageUse::ReadWrite);
    EXPECT_TRUE(sound.Lines.empty());
}

// In a folder this user cannot write SQLite cannot make the index of a write-ahead log: a store in the
// web view's journal mode is read with its log when the index is there, and as it stands when not.
TEST_F(StorageGuard, AStoreInAFolderThisUserCannotWriteIsCopiedWithWhatItsLogHolds) {
    struct Case {
        const char* What;
        bool IndexKept;
        std::vector<std::string> Copied;
    };
    const Case cases[] = {{"its log and index there", true, {"in-log"}},
                          {"its log closed, no index", false, {"in-log"}}};
    const fs::path copyFolder = root_ / "run" / "localstorage";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::permissions(Folder(), fs::perms::owner_all);
        fs::remove_all(root_);
        fs::create_directories(Folder());
        fs::create_directories(copyFolder);
        MakeDatabaseWithLog(Database());
        if (!c.IndexKept) {
            // A clean close folds the log in and removes both side files; the file stays in the log's mode.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
            Exec(db, "SELECT count(*) FROM ItemTable;");
            sqlite3_close(db);
            ASSERT_FALSE(fs::exists(Database().string() + "-shm"));
        }
        const std::string before = Contents(Database());
        GiveToOrdinaryUser(root_);
        fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
        const shell::StorageGuardResult result = AsOrdinaryUser(root_, [&] {
            return shell::OfferToRead({Folder(), Name, 0}, Guard(), {copyFolder, Name, 0});
        });
        fs::permissions(Folder(), fs::perms::owner_all);
        EXPECT_EQ(result.Use, shell::StorageUse::ReadOnly);
        EXPECT_TRUE(result.Notice.starts_with("Your saved games can be restored")) << result.Notice;
        EXPECT_EQ(SavesOf(copyFolder / Name), c.Copied);
        EXPECT_EQ(Contents(Database()), before);
    }
}

// While the page runs, each save asks again: the answer follows the folder as it is now.
TEST_F(StorageGuard, TheFolderIsProbedAgainForEachSaveAndLeftAsItWas) {
    MakeDatabase(Database());
    const shell::StorageGuardResult room = shell::CheckStorageWritable({Folder(), Name, 1024});
    EXPECT_EQ(room.Use, shell::StorageUse::ReadWrite);
    EXPECT_TRUE(room.Lines.empty());
    EXPECT_EQ(shell::StorageStateText(room), "writable");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);

    const shell::StorageGuardResult full =
        shell::CheckStorageWritable({Folder(), Name, std::uintmax_t{1} << 62});
    EXPECT_EQ(full.Use, shell::StorageUse::Off);
    ASSERT_EQ(full.Lines.size(), 1u);
    EXPECT_NE(full.Lines[0].find("the disk is full"), std::string::npos) << full.Lines[0];
    EXPECT_TRUE(shell::StorageStateText(full).starts_with("unwritable: the disk is full"))
        << shell::StorageStateText(full);

    fs::remove_all(Folder());
    const shell::StorageGuardResult gone = shell::CheckStorageWritable({Folder(), Name, 0});
    EXPECT_EQ(gone.Use, shell::StorageUse::Off);
    ASSERT_EQ(gone.Lines.size(), 1u);
    EXPECT_NE(gone.Lines[0].find("cannot be written"), std::string::npos) << gone.Lines[0];
    EXPECT_FALSE(fs::exists(Folder()));
}

// After a save the page asks whether its items reached the disk: the web view says nothing when a write
// fails, so the answer comes from the database itself.
TEST_F(StorageGuard, ASaveIsConfirmedOnlyOnceItsItemsAreInTheDatabase) {
    MakeSaves(Database(), {"kept", "other"});
    struct Case {
        const char* What;
        std::string Keys;
        std::uintmax_t Room;
        std::string Answer;
    };
    const Case cases[] = {
        {"both items there", SaveKey("kept") + "|" + SaveKey("other"), 0, "stored"},
        {"one item missing", SaveKey("kept") + "|" + SaveKey("lost"), 0,
         "not stored: the saved game did not reach the disk within 0 seconds"},
        {"missing on a full disk", SaveKey("lost"), std::uintmax_t{1} << 62, "not stored: the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string answer =
            shell::ConfirmStored({Folder(), Name, c.Room}, c.Keys, std::chrono::milliseconds(200));
        EXPECT_TRUE(answer.starts_with(c.Answer)) << answer;
    }
}

// A store whose files are gone (removed, or a kill between two steps of a repair) while a sound copy of
// it is there: the copy is brought back and said, not an empty store started in silence, and a log left
// without its database is kept aside rather than read into the copy.
TEST_F(StorageGuard, AMissingStoreIsBroughtBackFromTheNewestSoundCopyAndSaid) {
    struct Case {
        const char* What;
        void (*Leave)(const fs::path& database);
    };
    const Case cases[] = {
        {"only the backup left", [](const fs::path&) {}},
        {"a repair cut short",
         [](const fs::path& db) {
             Write(db.string() + ".damaged-2026-12-15-100000", std::string(5000, 'z'));
             Write(db.string() + ".restored.partial", "half a copy");
         }},
        {"a log without its database", [](const fs::path& db) { Write(db.string() + "-wal", "stale log"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        const fs::path older = Backup().string() + "-2026-12-01-100000";
        MakeSaves(older, {"a"});
        MakeSaves(Backup(), {"a", "b", "c"});
        c.Leave(Database());
        const shell::StorageGuardResult result = Guard();
        EXPECT_EQ(result.Use, shell::StorageUse::ReadWrite);
        EXPECT_EQ(SavesOf(Database()), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_FALSE(fs::exists(Database().string() + "-wal"));
        ASSERT_EQ(result.Lines.size(), 1u);
        EXPECT_NE(result.Lines[0].find("is missing"), std::string::npos) << result.Lines[0];
        EXPECT_NE(result.Lines[0].find("the backup " + Backup().string() + " is used"), std::string::npos)
            << result.Lines[0];
        EXPECT_TRUE(result.Notice.starts_with("Your saved games were missing, so they were brought back "
                                              "from a copy of "))
            << result.Notice;

        // The next start finds a sound store and keeps the backup as the newest generation.
        const shell::StorageGuardResult next = Guard();
        EXPECT_TRUE(next.Notice.empty()) << next.Notice;
        EXPECT_EQ(SavesOf(Backup()), (std::vector<std::string>{"a", "b", "c"}));
    }
}

// The filesystem calls that change names: a kill before or after each is a moment the store must
// survive.
bool ChangesNames(long call) {
#if defined(__x86_64__)
    return call == SYS_rename || call == SYS_renameat || call == SYS_renameat2 || call == SYS_link ||
           call == SYS_linkat || call == SYS_unlink || call == SYS_unlinkat;
#else
    (void)call;
    return false;
#endif
}

// Runs the guard in a child traced by this process, and kills it at the `moment`-th stop of a call
// that changes names (each such call stops on its way in and on its way out): whether it was killed
// (false: the guard ended before that moment).
bool GuardKilledAt(const shell::StoragePlace& place, int moment) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        shell::GuardStorage(place, Stamp);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int stops = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        if (::waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status)) return false;
        if (!WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, child, nullptr, &regs);
        if (!ChangesNames(static_cast<long>(regs.orig_rax)) || stops++ < moment) continue;
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return true;
    }
}

// The repair of a damaged store killed at every moment a name changes, before and after each change:
// the store is there at each, either the damaged one as it was or the copy holding every saved game.
TEST_F(StorageGuard, ARepairKilledAtAnyMomentLeavesTheOldStoreOrTheNew) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the moments are found by tracing x86-64 system calls";
#endif
    const std::string damaged(64 * 1024, 'z');
    int moment = 0;
    for (;; ++moment) {
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        MakeSaves(Backup(), {"a", "b"});
        Write(Database(), damaged);
        Write(Database().string() + "-wal", "a log of the damaged store");
        if (!GuardKilledAt({Folder(), Name, 0}, moment)) break;
        ASSERT_TRUE(fs::exists(Database())) << "no store after a kill at moment " << moment;
        if (Contents(Database()) != damaged) {
            EXPECT_EQ(SavesOf(Database()), (std::vector<std::string>{"a", "b"}))
                << "a kill at moment " << moment;
        }
    }
    // The repair renames and links the store, its log and the copy: some moments were tried.
    EXPECT_GE(moment, 4);
}

// Backups of several starts within one second each keep a generation of their own.
TEST_F(StorageGuard, BackupGenerationsOfOneSecondNeverReplaceOneAnother) {
    // The middle of a whole second, so that every generation's date is the same second.
    const auto second = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(Folder())) +
                        std::chrono::milliseconds(500);
    const std::vector<std::vector<std::string>> starts{{"a"}, {"b"}, {"c"}, {"d"}};
    for (const std::vector<std::string>& saves : starts) {
        fs::remove(Database());
        MakeSaves(Database(), saves);
        ASSERT_EQ(Guard().Use, shell::StorageUse::ReadWrite);
        fs::last_write_time(Backup(), second);
    }
    for (const char* save : {"a", "b", "c", "d"})
        EXPECT_TRUE(InSomeGeneration(save)) << save;
    EXPECT_EQ(Generations(), 4u);
}

// A store (or its folder) that is a link to something not there now, such as a disk not mounted, is a
// store that cannot be opened: the link is left as it is and nothing is made where it points.
TEST_F(StorageGuard, ALinkToSomethingAbsentIsAStoreThatCannotBeOpened) {
    struct Case {
        const char* What;
        fs::path Link;
        fs::path Place; // the store's folder
    };
    const fs::path absent = root_ / "unmounted" / "disk";
    const Case cases[] = {
        {"the database", Database(), Folder()},
        {"the folder", root_ / "linked" / "localstorage", root_ / "linked" / "localstorage"},
    };
    MakeSaves(Backup(), {"a"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::create_directories(c.Link.parent_path());
        fs::create_symlink(absent, c.Link);
        const shell::StorageGuardResult result = shell::GuardStorage({c.Place, Name, 0}, Stamp);
        EXPECT_EQ(result.Use, shell::StorageUse::Off);
        EXPECT_TRUE(fs::is_symlink(c.Link));
        EXPECT_EQ(fs::read_symlink(c.Link), absent);
        EXPECT_FALSE(fs::exists(absent.parent_path()));
        EXPECT_EQ(result.Reason, "their store is on a disk or in a folder that is not there now");
        ASSERT_EQ(result.Lines.size(), 1u);
        EXPECT_NE(result.Lines[0].find(c.Link.string() + " is a link to " + absent.string() +
                                       ", which is not there"),
                  std::string::npos)
            << result.Lines[0];
        EXPECT_TRUE(result.Notice.starts_with("No game can be saved or restored: " + result.Reason))
            << result.Notice;
        // Read from a copy, the line still says where the link points.
        const shell::StorageGuardResult read =
            shell::OfferToRead({c.Place, Name, 0}, result, {root_ / "run" / "localstorage", Name, 0});
        ASSERT_EQ(read.Lines.size(), 1u);
        EXPECT_NE(read.Lines[0].find("is a link to " + absent.string()), std::string::npos) << read.Lines[0];
        fs::remove(c.Link);
    }
}

TEST(LocalStamp, IsTheDateAndTimeInOneWord) {
    const std::string stamp = shell::LocalStamp();
    ASSERT_EQ(stamp.size(), 17u) << stamp;
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], '-');
    EXPECT_EQ(stamp.find(' '), std::string::npos);
}

} // namespace
