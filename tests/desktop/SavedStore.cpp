/*
 * Looks up values in a save's settings table through a read-only connection, so checking a save
 * cannot change its rows. The typed getters share one lookup that also demands the storage class;
 * a missing row, another class or an unopened database all give an empty result.
 */
#include "SavedStore.h"

#include <sqlite3.h>

namespace desktop_test {
namespace {

// The value of `key` when its storage class is `type`.
std::optional<std::string> valueOfType(sqlite3* db, const std::string& key, int type) {
    if (!db) return std::nullopt;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &s, nullptr) != SQLITE_OK) {
        return std::nullopt;
    }
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> out;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == type) {
        // The text belongs to the statement, so it is copied before sqlite3_finalize frees it.
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    return out;
}

}  // namespace

SavedStore::SavedStore(const std::string& databasePath) {
    if (sqlite3_open_v2(databasePath.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed;
        // the null then makes isOpen() false.
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SavedStore::~SavedStore() { sqlite3_close(db_); }

std::optional<std::int64_t> SavedStore::integer(const std::string& key) const {
    auto v = valueOfType(db_, key, SQLITE_INTEGER);
    if (!v) return std::nullopt;
    return std::stoll(*v);
}

std::optional<std::string> SavedStore::text(const std::string& key) const { return valueOfType(db_, key, SQLITE_TEXT); }

std::map<std::string, std::string> SavedStore::everything() const {
    std::map<std::string, std::string> rows;
    sqlite3_stmt* s = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &s, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // Read before sqlite3_column_text, which may convert the value and leave its type
        // undefined.
        const int type = sqlite3_column_type(s, 1);
        const char* value = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        rows[key ? key : ""] = std::string(type == SQLITE_INTEGER ? "i:" : type == SQLITE_TEXT ? "t:" : "?:") +
                               (value ? value : "");
    }
    sqlite3_finalize(s);
    return rows;
}

}  // namespace desktop_test
