// The storage database is looked at before the web view opens it: a sound one is copied to a backup, a
// damaged one is moved aside whole, and a folder that cannot be made, written or has no room turns the
// page's storage off. Each case on a database made here with the web view's table.
#include "DatabaseCheck.h"
#include "StorageGuard.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

constexpr const char* Name = "vellamore_app_0.localstorage";
constexpr const char* Stamp = "2026-12-16-120000";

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
    shell::StorageGuardResult Guard(std::uintmax_t room = 0) const {
        return shell::GuardStorage({Folder(), Name, room}, Stamp);
    }

    fs::path root_;
};

TEST_F(StorageGuard, ASoundDatabaseIsCopiedToOneBackupWithItsSideFiles) {
    MakeDatabase(Database());
    Write(Database().string() + "-wal", "log");
    const std::string before = Contents(Database());
    const shell::StorageGuardResult result = Guard();
    EXPECT_EQ(result.Use, shell::StorageUse::ReadWrite);
    EXPECT_TRUE(result.Lines.empty());
    EXPECT_EQ(Contents(Database()), before);
    EXPECT_EQ(Contents(Database().string() + ".backup"), before);
    EXPECT_EQ(Contents(Database().string() + "-wal.backup"), "log");

    // The next start's backup replaces this one; a side file gone since leaves no stale copy.
    fs::remove(Database().string() + "-wal");
    EXPECT_EQ(Guard().Use, shell::StorageUse::ReadWrite);
    EXPECT_EQ(Contents(Database().string() + ".backup"), before);
    EXPECT_FALSE(fs::exists(Database().string() + "-wal.backup"));
    EXPECT_FALSE(fs::exists(Database().string() + ".backup.partial"));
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
    EXPECT_EQ(Contents(Database()), before);

    Write(root_ / "file", "a file where the folder would be");
    const shell::StorageGuardResult unmade =
        shell::GuardStorage({root_ / "file" / "localstorage", Name, 0}, Stamp);
    EXPECT_EQ(unmade.Use, shell::StorageUse::Off);
    ASSERT_EQ(unmade.Lines.size(), 1u);
    EXPECT_NE(unmade.Lines[0].find("cannot be made"), std::string::npos) << unmade.Lines[0];
}

// While the page runs, each save asks again: the answer follows the folder as it is now.
TEST_F(StorageGuard, TheFolderIsProbedAgainForEachSaveAndLeftAsItWas) {
    MakeDatabase(Database());
    const shell::StorageGuardResult room = shell::CheckStorageWritable({Folder(), Name, 1024});
    EXPECT_EQ(room.Use, shell::StorageUse::ReadWrite);
    EXPECT_TRUE(room.Lines.empty());
    EXPECT_EQ(shell::StorageStateText(room.Use), "writable");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);

    const shell::StorageGuardResult full =
        shell::CheckStorageWritable({Folder(), Name, std::uintmax_t{1} << 62});
    EXPECT_EQ(full.Use, shell::StorageUse::Off);
    ASSERT_EQ(full.Lines.size(), 1u);
    EXPECT_NE(full.Lines[0].find("the disk is full"), std::string::npos) << full.Lines[0];
    EXPECT_EQ(shell::StorageStateText(full.Use), "unwritable");

    fs::remove_all(Folder());
    const shell::StorageGuardResult gone = shell::CheckStorageWritable({Folder(), Name, 0});
    EXPECT_EQ(gone.Use, shell::StorageUse::Off);
    ASSERT_EQ(gone.Lines.size(), 1u);
    EXPECT_NE(gone.Lines[0].find("cannot be written"), std::string::npos) << gone.Lines[0];
    EXPECT_FALSE(fs::exists(Folder()));
}

TEST(LocalStamp, IsTheDateAndTimeInOneWord) {
    const std::string stamp = shell::LocalStamp();
    ASSERT_EQ(stamp.size(), 17u) << stamp;
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], '-');
    EXPECT_EQ(stamp.find(' '), std::string::npos);
}

} // namespace
