#include "DatabaseCheck.h"

#include <memory>
#include <sqlite3.h>

namespace shell {
namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// A database another window of the player holds open is busy, not damaged.
DatabaseVerdict Failed(sqlite3* db, int status) {
    const int primary = status & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return {};
    return {DatabaseState::Damaged, db ? sqlite3_errmsg(db) : sqlite3_errstr(status)};
}

} // namespace

DatabaseVerdict CheckDatabase(const std::filesystem::path& file) {
    sqlite3* opened = nullptr;
    // Read-only and without URI parsing of the name: the check never writes to the file.
    const int status = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const Database db(opened);
    if (status != SQLITE_OK) return Failed(opened, status);
    sqlite3_busy_timeout(db.get(), 2000);

    sqlite3_stmt* prepared = nullptr;
    const int prepare = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &prepared, nullptr);
    if (prepare != SQLITE_OK) return Failed(db.get(), prepare);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
    // The check answers "ok" alone, or one row per problem it found.
    std::string finding;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        const std::string row = text ? text : "";
        if (row == "ok") continue;
        finding += (finding.empty() ? "" : "; ") + row;
    }
    if (step != SQLITE_DONE) return Failed(db.get(), step);
    if (!finding.empty()) return {DatabaseState::Damaged, finding};
    return {};
}

} // namespace shell
