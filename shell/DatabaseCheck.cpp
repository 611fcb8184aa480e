#include "DatabaseCheck.h"

#include <cctype>
#include <memory>
#include <sqlite3.h>

namespace shell {
namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// A database another window of the player holds open is busy, not damaged.
DatabaseVerdict Failed(sqlite3* db, int status) {
    const int primary = status & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return {};
    return {DatabaseState::Damaged, db ? sqlite3_errmsg(db) : sqlite3_errstr(status)};
}

// The file as an SQLite address that reads it as it stands ("immutable"): SQLite then neither looks for
// its write-ahead log nor makes the log's index.
std::string UnchangingAddress(const std::filesystem::path& file) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string address = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            address += static_cast<char>(c);
            continue;
        }
        address += '%';
        address += hex[c >> 4];
        address += hex[c & 15];
    }
    return address + "?immutable=1";
}

// Read-only, and a Shared file without URI parsing of its name: nothing here ever writes to the file.
// None, with the status in `status`, when it cannot be opened.
Database OpenReadOnly(const std::filesystem::path& file, int& status, Reading reading = Reading::Shared) {
    sqlite3* opened = nullptr;
    status = reading == Reading::Shared
                 ? sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr)
                 : sqlite3_open_v2(UnchangingAddress(file).c_str(), &opened,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database db(opened);
    if (status != SQLITE_OK) return Database(nullptr, CloseDatabase{});
    sqlite3_busy_timeout(db.get(), 2000);
    return db;
}

Statement Prepare(sqlite3* db, std::string_view sql, int& status) {
    sqlite3_stmt* prepared = nullptr;
    status = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &prepared, nullptr);
    return Statement(prepared, sqlite3_finalize);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

// The quick check answers "ok" alone, or one row per problem it found.
DatabaseVerdict Integrity(sqlite3* db) {
    int status = SQLITE_OK;
    const Statement statement = Prepare(db, "PRAGMA quick_check", status);
    if (status != SQLITE_OK) return Failed(db, status);
    std::string finding;
    while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const std::string row = ColumnText(statement.get(), 0);
        if (row != "ok") finding += (finding.empty() ? "" : "; ") + row;
    }
    if (status != SQLITE_DONE) return Failed(db, status);
    if (!finding.empty()) return {DatabaseState::Damaged, finding};
    return {};
}

// The item table must be the web view's to the letter: its columns and their rules are in the text.
DatabaseVerdict ItemTable(sqlite3* db) {
    int status = SQLITE_OK;
    const Statement statement =
        Prepare(db, "SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view')", status);
    if (status != SQLITE_OK) return Failed(db, status);
    bool anyTable = false;
    std::optional<std::string> schema;
    while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
        anyTable = true;
        if (ColumnText(statement.get(), 0) == ItemTableName)
            schema = ColumnText(statement.get(), 1) == "table" ? ColumnText(statement.get(), 2) : "a view";
    }
    if (status != SQLITE_DONE) return Failed(db, status);
    if (!anyTable) return {};
    if (!schema) return {DatabaseState::Damaged, "it has no table " + std::string(ItemTableName)};
    if (*schema != ItemTableSchema)
        return {DatabaseState::Damaged,
                "its table " + std::string(ItemTableName) + " is not the web view's (" + *schema + ")"};
    return {};
}

} // namespace

DatabaseVerdict CheckDatabase(const std::filesystem::path& file, Reading reading) {
    int status = SQLITE_OK;
    const Database db = OpenReadOnly(file, status, reading);
    if (!db) return Failed(nullptr, status);
    const DatabaseVerdict integrity = Integrity(db.get());
    if (integrity.State != DatabaseState::Sound) return integrity;
    return ItemTable(db.get());
}

std::optional<std::set<std::string>> StoredKeys(const std::filesystem::path& file, std::string_view prefix) {
    int status = SQLITE_OK;
    const Database db = OpenReadOnly(file, status);
    if (!db) return std::nullopt;
    if (ItemTable(db.get()).State != DatabaseState::Sound) return std::nullopt;
    const Statement statement =
        Prepare(db.get(), "SELECT key FROM ItemTable WHERE substr(key, 1, ?1) = ?2", status);
    // A database without tables holds no items.
    if (status != SQLITE_OK) return std::set<std::string>();
    sqlite3_bind_int(statement.get(), 1, static_cast<int>(prefix.size()));
    sqlite3_bind_text(statement.get(), 2, prefix.data(), static_cast<int>(prefix.size()), SQLITE_TRANSIENT);
    std::set<std::string> keys;
    while ((status = sqlite3_step(statement.get())) == SQLITE_ROW)
        keys.insert(ColumnText(statement.get(), 0));
    if (status != SQLITE_DONE) return std::nullopt;
    return keys;
}

std::optional<std::string> CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to,
                                        Reading reading) {
    int status = SQLITE_OK;
    const Database source = OpenReadOnly(from, status, reading);
    if (!source) return std::string(sqlite3_errstr(status));
    std::error_code error;
    std::filesystem::remove(to, error);
    sqlite3* opened = nullptr;
    status = sqlite3_open_v2(to.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const Database target(opened);
    if (status != SQLITE_OK) return std::string(opened ? sqlite3_errmsg(opened) : sqlite3_errstr(status));
    sqlite3_backup* copy = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!copy) return std::string(sqlite3_errmsg(target.get()));
    status = sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    if (status != SQLITE_DONE) return std::string(sqlite3_errstr(status));
    // The copy takes the source's journal mode; in the rollback mode it stays one file, also when read.
    if (sqlite3_exec(target.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::string(sqlite3_errmsg(target.get()));
    return std::nullopt;
}

} // namespace shell
