#include "backends/sqlite/SqliteSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "backends/sqlite/SqlitePageReader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Row ids tried one by one between the ends of the two table scans: far more
// than a save holds, few enough to stay quick on any file.
constexpr sqlite3_int64 kMaxProbedRowIds = 20000;

// Finalizes its statement at the end of the scope. Copying is barred, since two owners would
// finalize the same statement twice.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement_);
            statement_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Steps a scan of row ids (first column) and, when there is one, keys
// (second column) until it ends or fails; true when it reached its end.
bool scan(sqlite3* db, const char* sql, std::set<sqlite3_int64>& rowIds,
          std::map<sqlite3_int64, std::string>* keys, sqlite3_int64* last) {
    Statement statement(db, sql);
    if (!statement) return false;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        sqlite3_int64 rowId = sqlite3_column_int64(statement.get(), 0);
        rowIds.insert(rowId);
        // Stays at the caller's starting value when no row is returned; readRows relies on this to
        // tell an empty scan from a partial one.
        if (last) *last = rowId;
        if (keys && sqlite3_column_type(statement.get(), 1) == SQLITE_TEXT)
            (*keys)[rowId] = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1));
    }
    // A damaged page ends the loop with an error code. Ids and keys gathered before it stay in the
    // outputs, so a false result still leaves a usable part.
    return rc == SQLITE_DONE;
}

// Returns a connection the caller must close, or null. SQLite reads little of a file on opening
// it, so the query on row id 0 is what proves that the schema and the table can be reached; it
// needs no such row to exist.
sqlite3* openForReading(const std::string& uri) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still hands back a connection, which has to be closed; closing
        // null does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A file shorter than its header says is read as far as it goes (without
    // this SQLite refuses it whole). The connection never writes.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    // A connection that cannot find the table is no use; the next way is tried.
    if (sqlite3_exec(db, "SELECT 1 FROM settings WHERE rowid = 0", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

std::string fileUri(const std::string& path, const char* parameters) {
    std::string uri = "file:";
    for (char c : path) {
        // These three characters have a meaning of their own in a URI. A path "a#1.db" with
        // "mode=ro" becomes "file:a%231.db?mode=ro"; unescaped, the name would end at the "#".
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789abcdef";
            uri += '%';
            uri += hex[(c >> 4) & 0xf];
            uri += hex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + parameters;
}

// A private folder with a copy of the file and of its log, removed when done.
class PrivateCopy {
public:
    explicit PrivateCopy(const std::string& path) {
        std::error_code ec;
        fs::path temp = fs::temp_directory_path(ec);
        if (ec) return;
        std::string pattern = (temp / "velune-save-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        // Set before the copying starts, so the destructor removes the folder even when the copy
        // fails. An empty copy_ is how the caller learns of a failure.
        folder_ = pattern;
        copy_ = (fs::path(folder_) / fs::path(path).filename()).string();
        if (!fs::copy_file(path, copy_, ec)) copy_.clear();
        // Commits not yet folded into the database exist only in the log, and SQLite finds it only
        // under the database's name plus "-wal".
        if (!copy_.empty() && fs::exists(path + "-wal", ec)) fs::copy_file(path + "-wal", copy_ + "-wal", ec);
    }
    ~PrivateCopy() {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    const std::string& path() const { return copy_; }

private:
    std::string folder_;
    std::string copy_;
};

}  // namespace

SqliteSalvage SqliteSalvage::fromConnection(sqlite3* db) {
    SqliteSalvage salvage;
    salvage.readRows(db);
    return salvage;
}

SqliteSalvage SqliteSalvage::fromFile(const std::string& path) {
    SqliteSalvage salvage = fromFileThroughSqlite(path);
    // Nothing read through SQLite: its walk from the table's root (or the
    // header, or the first page) failed. The leaves may still be intact.
    if (salvage.rows_.empty()) salvage.readPages(path);
    return salvage;
}

SqliteSalvage SqliteSalvage::fromFileThroughSqlite(const std::string& path) {
    SqliteSalvage salvage;
    if (sqlite3* db = openForReading(fileUri(path, "mode=ro"))) {
        salvage.readRows(db);
        sqlite3_close_v2(db);
        return salvage;
    }
    {
        PrivateCopy copy(path);
        if (!copy.path().empty()) {
            if (sqlite3* db = openForReading(fileUri(copy.path(), "mode=ro"))) {
                salvage.readRows(db);
                sqlite3_close_v2(db);
                return salvage;
            }
        }
    }
    if (sqlite3* db = openForReading(fileUri(path, "immutable=1"))) {
        salvage.readRows(db);
        sqlite3_close_v2(db);
        return salvage;
    }
    // The table cannot be reached: read what the connection says why.
    sqlite3* db = nullptr;
    sqlite3_open_v2(fileUri(path, "mode=ro").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (db) sqlite3_exec(db, "SELECT 1 FROM settings LIMIT 1", nullptr, nullptr, nullptr);
    salvage.unreadable_ = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    return salvage;
}

void SqliteSalvage::readRows(sqlite3* db) {
    Statement byRowId(db, "SELECT key, value FROM settings WHERE rowid = ?1");
    Statement keyByRowId(db, "SELECT key FROM settings WHERE rowid = ?1");
    if (!byRowId || !keyByRowId) {
        unreadable_ = sqlite3_errmsg(db);
        return;
    }

    std::set<sqlite3_int64> known;  // row ids some scan has seen
    sqlite3_int64 lastForward = 0;
    sqlite3_int64 lastBackward = std::numeric_limits<sqlite3_int64>::max();
    bool forwardDone =
        scan(db, "SELECT rowid FROM settings NOT INDEXED ORDER BY rowid", known, nullptr, &lastForward);
    bool backwardDone = forwardDone ||
                        scan(db, "SELECT rowid FROM settings NOT INDEXED ORDER BY rowid DESC", known, nullptr,
                             &lastBackward);
    std::map<sqlite3_int64, std::string> indexKeys;
    const char* indexScans[] = {
        "SELECT rowid, key FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key",
        "SELECT rowid, key FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key DESC"};
    if (!scan(db, indexScans[0], known, &indexKeys, nullptr)) scan(db, indexScans[1], known, &indexKeys, nullptr);

    std::set<sqlite3_int64> probed = known;
    std::set<sqlite3_int64> gap;
    if (!backwardDone) {
        sqlite3_int64 end = lastBackward == std::numeric_limits<sqlite3_int64>::max() ? lastForward + kMaxProbedRowIds
                                                                                      : lastBackward - 1;
        if (end - lastForward > kMaxProbedRowIds) {
            end = lastForward + kMaxProbedRowIds;
            unreachablePart_ = true;
        }
        for (sqlite3_int64 rowId = lastForward + 1; rowId <= end; ++rowId) {
            if (probed.insert(rowId).second) gap.insert(rowId);
        }
    }

    std::set<std::string> taken;
    std::set<sqlite3_int64> rowIdsRead;
    for (sqlite3_int64 rowId : probed) {
        sqlite3_stmt* row = byRowId.get();
        sqlite3_bind_int64(row, 1, rowId);
        int rc = sqlite3_step(row);
        if (rc == SQLITE_ROW && sqlite3_column_type(row, 0) == SQLITE_TEXT) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            rowIdsRead.insert(rowId);
            if (taken.insert(key).second) {
                rows_.push_back(
                    {std::move(key), std::shared_ptr<sqlite3_value>(sqlite3_value_dup(sqlite3_column_value(row, 1)),
                                                                    sqlite3_value_free)});
                if (!rows_.back().value) rows_.pop_back();
            }
        } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqlite3_stmt* keyRow = keyByRowId.get();
            sqlite3_bind_int64(keyRow, 1, rowId);
            if (sqlite3_step(keyRow) == SQLITE_ROW && sqlite3_column_type(keyRow, 0) == SQLITE_TEXT) {
                lostKeys_.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(keyRow, 0)));
            } else if (auto named = indexKeys.find(rowId); named != indexKeys.end()) {
                lostKeys_.push_back(named->second);
            } else if (gap.count(rowId)) {
                unreachablePart_ = true;  // perhaps a row, perhaps no row ever had this id
            } else {
                ++lostUnnamedRows_;
            }
            sqlite3_reset(keyRow);
        }
        sqlite3_reset(row);
    }
    // A key the index names whose row the table did not give: lost too. One
    // whose row was read under another key is a damaged index entry, and
    // names no key the save had.
    for (const auto& [rowId, key] : indexKeys) {
        if (!taken.count(key) && !rowIdsRead.count(rowId) &&
            std::find(lostKeys_.begin(), lostKeys_.end(), key) == lostKeys_.end())
            lostKeys_.push_back(key);
    }
    std::set<std::string> unique;
    std::vector<std::string> lost;
    for (std::string& key : lostKeys_) {
        if (!taken.count(key) && unique.insert(key).second) lost.push_back(std::move(key));
    }
    lostKeys_ = std::move(lost);
}

void SqliteSalvage::readPages(const std::string& path) {
    const SqlitePageReader pages = SqlitePageReader::read(path);
    if (pages.rows().empty()) return;
    // Values are made through a connection of their own, so each keeps its storage class.
    sqlite3* memory = nullptr;
    if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(memory);
        return;
    }
    {
        Statement echo(memory, "SELECT ?1");
        std::set<std::string> taken;
        std::set<std::int64_t> rowIdsRead;
        for (const Row& row : rows_) taken.insert(row.key);
        for (const SqlitePageReader::Row& row : pages.rows()) {
            if (!echo || !taken.insert(row.key).second) continue;
            sqlite3_stmt* s = echo.get();
            if (auto* i = std::get_if<std::int64_t>(&row.value)) sqlite3_bind_int64(s, 1, *i);
            if (auto* r = std::get_if<double>(&row.value)) sqlite3_bind_double(s, 1, *r);
            if (auto* t = std::get_if<std::string>(&row.value))
                sqlite3_bind_text(s, 1, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
            if (auto* b = std::get_if<SqlitePageReader::Blob>(&row.value))
                sqlite3_bind_blob(s, 1, b->bytes.data(), static_cast<int>(b->bytes.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) {
                std::shared_ptr<sqlite3_value> value(sqlite3_value_dup(sqlite3_column_value(s, 0)), sqlite3_value_free);
                if (value) rows_.push_back({row.key, std::move(value)});
            }
            rowIdsRead.insert(row.rowId);
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
        // What is lost now: the keys the index's own leaves name whose rows
        // were not read, and those named before that are still missing.
        std::vector<std::string> lost;
        std::set<std::string> named;
        for (const std::string& key : lostKeys_)
            if (!taken.count(key) && named.insert(key).second) lost.push_back(key);
        for (const auto& [rowId, key] : pages.indexKeys())
            if (!taken.count(key) && !rowIdsRead.count(rowId) && named.insert(key).second) lost.push_back(key);
        lostKeys_ = std::move(lost);
    }
    sqlite3_close_v2(memory);
    unreadable_.clear();
    lostUnnamedRows_ = 0;
    // Without the index's leaves nothing tells which rows there were.
    unreachablePart_ = pages.indexKeys().empty();
}

std::string SqliteSalvage::lossReport() const {
    if (!unreadable_.empty()) return "no row could be read (" + unreadable_ + ")";
    std::string report;
    if (!lostKeys_.empty()) {
        // Every one: the line is what tells which progress is gone.
        report = std::to_string(lostKeys_.size()) + " keys lost:";
        for (const std::string& key : lostKeys_) report += " " + key;
    }
    // Parts are joined by "; ", as in "2 keys lost: a b; 3 rows of unreadable keys lost".
    if (lostUnnamedRows_ > 0)
        report += (report.empty() ? "" : "; ") + std::to_string(lostUnnamedRows_) + " rows of unreadable keys lost";
    if (unreachablePart_) report += (report.empty() ? "" : "; ") + std::string("a part of the table was unreachable");
    return report;
}

// Must not be called inside an open transaction, where BEGIN fails. Rows already there under the
// same key are replaced, others stay. On false, why holds SQLite's message.
bool SqliteSalvage::writeInto(sqlite3* db, std::string& why) const {
    Statement insert(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)");
    if (!insert || sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    for (const Row& row : rows_) {
        sqlite3_bind_text(insert.get(), 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
        // Binding the stored value itself keeps its storage class, so an INTEGER does not turn
        // into TEXT.
        sqlite3_bind_value(insert.get(), 2, row.value.get());
        int rc = sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        if (rc != SQLITE_DONE) {
            // Taken before the ROLLBACK, which would overwrite the message; the reset above leaves
            // it in place.
            why = sqlite3_errmsg(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        // A failed COMMIT can leave the transaction open, and the connection would then refuse the
        // next BEGIN.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

}  // namespace engine
