#include "backends/sqlite/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "backends/sqlite/SqliteCheckpointer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// About how long a write waits for another connection's write lock before it
// gives up (the host writes one key at a time; the background thread's own
// write is one page): never reached in practice.
constexpr int kBusyTimeoutMs = 1000;

const char* typeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "an INTEGER";
        case SQLITE_FLOAT: return "a REAL";
        case SQLITE_TEXT: return "a TEXT";
        case SQLITE_BLOB: return "a BLOB";
        default: return "NULL";
    }
}

// Errors that say the file itself is unusable, as opposed to busy or out of
// memory, where moving a good file aside would be wrong.
bool meansDamaged(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
}

std::string timeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the database and its companions to a free "<path>.damaged-<time>"
// name; returns that name, or empty when the file could not be moved.
std::string moveAside(const std::string& path) {
    std::string base = path + ".damaged-" + timeStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

// Runs one statement and returns the first column of its first row as text.
int queryText(sqlite3* db, const char* sql, std::string& result) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        result = text ? text : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Resets a statement when a read or write is done with it, so that no read
// transaction stays open (it would hold back the checkpoint).
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementReset() { sqlite3_reset(statement_); }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* statement_;
};

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const std::string& dataDirectory, Sync sync) : sync_(sync) {
    std::error_code ec;
    if (!dataDirectory.empty()) fs::create_directories(dataDirectory, ec);
    std::string path = (fs::path(dataDirectory) / kFileName).string();
    std::string why;
    OpenResult result = ec ? OpenResult::Failed : open(path, why);
    if (ec) why = ec.message();
    if (result == OpenResult::Damaged) {
        closeDatabase();
        std::string keptAs = moveAside(path);
        if (keptAs.empty()) {
            log("settings: %s is damaged (%s) and cannot be moved aside", path.c_str(), why.c_str());
            result = OpenResult::Failed;
        } else {
            log("settings: %s is damaged (%s); kept as %s, starting a fresh one", path.c_str(), why.c_str(),
                keptAs.c_str());
            result = open(path, why);
        }
    }
    if (result != OpenResult::Opened) {
        closeDatabase();
        log("settings: cannot use %s (%s); values are kept in memory for this run only", path.c_str(), why.c_str());
        openInMemory();
        return;
    }
    path_ = path;
    checkpointer_ = std::make_unique<SqliteCheckpointer>(path_);
    sqlite3_wal_hook(db_, &SqliteSettingsStore::onWalCommit, this);
}

SqliteSettingsStore::~SqliteSettingsStore() {
    checkpointer_.reset();  // its connection closes first, so ours is the last and folds the log in
    closeDatabase();
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::open(const std::string& path, std::string& why) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        std::error_code ec;
        bool fileThere = fs::exists(path, ec);  // a file that cannot be opened, not a missing one
        return meansDamaged(code) && fileThere ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &SqliteSettingsStore::onBusy, nullptr);
    // Closing a file found damaged must not fold its log into it or delete the log.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Check what is there before anything is written, so a damaged file is
    // kept exactly as it was found.
    std::string check;
    if ((rc = queryText(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        why = "check failed: " + check;
        return OpenResult::Damaged;
    }
    std::string tables;
    if ((rc = queryText(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'",
                        tables)) != SQLITE_OK)
        return fail(rc);
    bool tableThere = tables != "0";
    if (tableThere && !prepareStatements()) {
        why = std::string("settings table unusable: ") + sqlite3_errmsg(db_);
        return OpenResult::Damaged;
    }

    // Small pages for a new file: a write copies whole pages into the log, and
    // the values are short. (Only an empty file takes it; the log mode fixes it.)
    if (!tableThere) sqlite3_exec(db_, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
    std::string mode;
    if ((rc = queryText(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal") log("settings: %s cannot use a write-ahead log (journal mode %s)", path.c_str(), mode.c_str());
    const char* syncPragma = sync_ == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    for (const char* sql : {syncPragma, "PRAGMA wal_autocheckpoint=0"}) {
        if ((rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    }
    if (!tableThere) {
        rc = sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        if (!prepareStatements()) {
            why = sqlite3_errmsg(db_);
            return OpenResult::Failed;
        }
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Opened;
}

bool SqliteSettingsStore::prepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    return prepare("SELECT value FROM settings WHERE key = ?1", &select_) &&
           prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &upsert_) &&
           prepare("DELETE FROM settings WHERE key = ?1", &delete_);
}

void SqliteSettingsStore::closeDatabase() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteSettingsStore::openInMemory() {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr) ==
            SQLITE_OK &&
        prepareStatements())
        return;
    log("settings: no memory store either (%s); every read gives its default",
        db_ ? sqlite3_errmsg(db_) : "out of memory");
    closeDatabase();
}

std::uint64_t SqliteSettingsStore::checkpointCount() const {
    return checkpointer_ ? checkpointer_->checkpointCount() : 0;
}

std::uint64_t SqliteSettingsStore::backgroundRestartCount() const {
    return checkpointer_ ? checkpointer_->restartCount() : 0;
}

int SqliteSettingsStore::onWalCommit(void* store, sqlite3*, const char*, int pages) {
    auto* self = static_cast<SqliteSettingsStore*>(store);
    if (self->checkpointer_) self->checkpointer_->afterCommit(pages);
    return SQLITE_OK;
}

// Waits for another connection's write lock in short steps first: the lock is
// normally held for microseconds, and SQLite's own handler sleeps 1 ms at once.
int SqliteSettingsStore::onBusy(void*, int attempts) {
    constexpr int kShortSteps = 100;  // 100 x 20 us
    if (attempts < kShortSteps) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        return 1;
    }
    if (attempts < kShortSteps + kBusyTimeoutMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }
    return 0;
}

sqlite3_stmt* SqliteSettingsStore::findValue(std::string_view key) {
    if (!select_) return nullptr;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return select_;
    if (rc != SQLITE_DONE)
        log("settings: cannot read %.*s: %s", static_cast<int>(key.size()), key.data(), sqlite3_errmsg(db_));
    return nullptr;
}

void SqliteSettingsStore::reportTypeMismatch(std::string_view key, const char* wanted, int storedType) {
    if (mismatchReported_.find(key) != mismatchReported_.end()) return;
    mismatchReported_.emplace(key);
    log("settings: %.*s holds %s, not %s; the default is used", static_cast<int>(key.size()), key.data(),
        typeName(storedType), wanted);
}

std::int64_t SqliteSettingsStore::getInt(std::string_view key, std::int64_t defaultValue) {
    StatementReset reset(select_);
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    int type = sqlite3_column_type(row, 0);
    if (type != SQLITE_INTEGER) {
        reportTypeMismatch(key, "an INTEGER", type);
        return defaultValue;
    }
    return sqlite3_column_int64(row, 0);
}

std::string SqliteSettingsStore::getString(std::string_view key, std::string_view defaultValue) {
    StatementReset reset(select_);
    sqlite3_stmt* row = findValue(key);
    if (!row) return std::string(defaultValue);
    int type = sqlite3_column_type(row, 0);
    if (type != SQLITE_TEXT) {
        reportTypeMismatch(key, "a TEXT", type);
        return std::string(defaultValue);
    }
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
}

bool SqliteSettingsStore::contains(std::string_view key) {
    StatementReset reset(select_);
    return findValue(key) != nullptr;
}

bool SqliteSettingsStore::write(sqlite3_stmt* statement, std::string_view key) {
    int rc;
    {
        StatementReset reset(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_DONE)
        log("settings: cannot write %.*s: %s", static_cast<int>(key.size()), key.data(), sqlite3_errmsg(db_));
    passOnCheckpointFailure();
    return rc == SQLITE_DONE;
}

void SqliteSettingsStore::setInt(std::string_view key, std::int64_t value) {
    if (!upsert_) return;
    sqlite3_bind_int64(upsert_, 2, value);
    if (write(upsert_, key)) forgetMismatch(key);
}

void SqliteSettingsStore::setString(std::string_view key, std::string_view value) {
    if (!upsert_) return;
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (write(upsert_, key)) forgetMismatch(key);
}

void SqliteSettingsStore::forgetMismatch(std::string_view key) {
    if (mismatchReported_.empty()) return;
    auto it = mismatchReported_.find(key);
    if (it != mismatchReported_.end()) mismatchReported_.erase(it);
}

void SqliteSettingsStore::remove(std::string_view key) {
    if (delete_) write(delete_, key);
}

bool SqliteSettingsStore::stepEntry(const SettingsBatch::Entry& entry) {
    sqlite3_stmt* statement = std::holds_alternative<SettingsBatch::Removal>(entry.value) ? delete_ : upsert_;
    StatementReset reset(statement);
    sqlite3_bind_text(statement, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_STATIC);
    if (auto* i = std::get_if<std::int64_t>(&entry.value)) sqlite3_bind_int64(statement, 2, *i);
    if (auto* s = std::get_if<std::string>(&entry.value))
        sqlite3_bind_text(statement, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    log("settings: cannot write %s: %s", entry.key.c_str(), sqlite3_errmsg(db_));
    return false;
}

bool SqliteSettingsStore::apply(const SettingsBatch& batch) {
    if (!upsert_ || !delete_) return false;
    if (batch.empty()) return true;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log("settings: cannot start a batch of %zu writes: %s", batch.entries().size(), sqlite3_errmsg(db_));
        return false;
    }
    bool written = true;
    for (const SettingsBatch::Entry& entry : batch.entries())
        if (!(written = stepEntry(entry))) break;
    if (written && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log("settings: cannot commit a batch of %zu writes: %s", batch.entries().size(), sqlite3_errmsg(db_));
        written = false;
    }
    if (!written) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        log("settings: batch of %zu writes rolled back; none was made", batch.entries().size());
    } else {
        for (const SettingsBatch::Entry& entry : batch.entries()) forgetMismatch(entry.key);
    }
    passOnCheckpointFailure();
    return written;
}

void SqliteSettingsStore::passOnCheckpointFailure() {
    if (!checkpointer_) return;
    std::string failure = checkpointer_->takeFailure();
    if (!failure.empty()) log("settings: %s", failure.c_str());
}

}  // namespace engine
