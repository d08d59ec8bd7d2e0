#include "backends/sqlite/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "backends/sqlite/SqliteCheckpointer.h"
#include "backends/sqlite/SqliteSalvage.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another connection's write lock, in 1 ms steps
// after 100 short ones: about a frame. The host writes one key at a time in
// microseconds; a lock held longer is another program's, and a refusal.
constexpr int kBusyWaitMs = 16;
// The background thread's own log restart may include an fsync: waited for
// up to a second.
constexpr int kOwnWriterWaitMs = 1000;
// How often a refused file is tried again.
constexpr auto kRetryInterval = std::chrono::seconds(2);

const char* typeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "an INTEGER";
        case SQLITE_FLOAT: return "a REAL";
        case SQLITE_TEXT: return "a TEXT";
        case SQLITE_BLOB: return "a BLOB";
        default: return "NULL";
    }
}

// Errors that say the file's content is damaged. Everything else (I/O,
// permissions, a full disk, a lock, no memory) says nothing about the file,
// which must then be left where it is.
bool meansDamaged(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// Errors of a write that the file refuses for now: the values move into
// memory until it takes writes again. A lock held too long is one.
bool refusesWrites(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// The fresh file of a salvage is built under this name and then renamed to
// the save's; a start that finds it without a save completes the rename.
std::string salvageBuildPath(const std::string& path) { return path + ".salvage"; }

std::string timeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A number that tells this save from any other: kept in the database
// header's application id, written into the main file itself when the save is
// made (before it switches to a write-ahead log).
std::int32_t newSaveIdentity() {
    std::random_device random;
    std::uniform_int_distribution<std::int32_t> pick(1, INT32_MAX);
    return pick(random);
}

// Renames the database and its -wal and -shm files to a free
// "<path>.damaged-<time>" name; returns that name, or
// empty when they could not be moved. A log left behind would be replayed
// into the fresh file that takes the save's name: when it cannot be moved,
// copied or removed, the damaged file goes back to its place.
std::string moveAside(const std::string& path) {
    std::string base = path + ".damaged-" + timeStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return {};
    const std::string log = path + "-wal";
    if (fs::exists(log, ec)) {
        std::error_code moved;
        fs::rename(log, target + "-wal", moved);
        if (moved && fs::copy_file(log, target + "-wal", ec)) fs::remove(log, moved);
        if (fs::exists(log, ec)) {
            if (moved) fs::remove(target + "-wal", ec);  // the copy, if one was made
            fs::rename(target, path, ec);
            return {};
        }
    }
    std::error_code index;
    fs::rename(path + "-shm", target + "-shm", index);
    if (index) fs::remove(path + "-shm", index);  // only an index, which SQLite rebuilds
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
// transaction stays open (it would hold back the checkpoint). It holds the
// store's member, not its value: a recovery in between prepares it anew.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt*& statement) : statement_(statement) {}
    ~StatementReset() { sqlite3_reset(statement_); }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt*& statement_;
};

// Builds a fresh save holding the salvaged rows under the build name, then
// moves the damaged file aside and the fresh one into its place. Returns the
// name the damaged file is kept as, or empty with `why`.
std::string replaceWithSalvage(const std::string& path, const SqliteSalvage& salvage, std::string& why) {
    const std::string build = salvageBuildPath(path);
    std::error_code ec;
    fs::remove(build, ec);
    fs::remove(build + "-journal", ec);
    sqlite3* db = nullptr;
    bool built =
        sqlite3_open_v2(build.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, ("PRAGMA application_id=" + std::to_string(newSaveIdentity())).c_str(), nullptr, nullptr,
                     nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr) ==
            SQLITE_OK;
    if (!built) why = db ? sqlite3_errmsg(db) : "out of memory";
    if (built) built = salvage.writeInto(db, why);
    sqlite3_close_v2(db);
    if (!built) {
        fs::remove(build, ec);
        return {};
    }
    std::string keptAs = moveAside(path);
    if (keptAs.empty()) {
        why = "the damaged file cannot be moved aside";
        fs::remove(build, ec);
        return {};
    }
    fs::rename(build, path, ec);
    if (ec) {
        why = "the fresh file cannot take its place: " + ec.message();
        return {};
    }
    return keptAs;
}

// The identity the main file's own header holds (the log not read), or 0
// when it has none or cannot be read.
std::int32_t identityInMainFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[72] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    return static_cast<std::int32_t>(std::uint32_t(header[68]) << 24 | std::uint32_t(header[69]) << 16 |
                                     std::uint32_t(header[70]) << 8 | std::uint32_t(header[71]));
}

// The identity read through the log, as a connection would see it, or
// nothing when the file cannot be read that way.
std::optional<std::int32_t> identityThroughLog(const std::string& path) {
    sqlite3* db = nullptr;
    std::optional<std::int32_t> identity;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        std::string text;
        if (queryText(db, "PRAGMA application_id", text) == SQLITE_OK && !text.empty())
            identity = static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
    }
    sqlite3_close_v2(db);
    return identity;
}

// A -wal beside the save that another save wrote (a copy of another phone's
// files, a restored backup) would be replayed over this one: the two
// identities, of the main file alone and through the log, differ. Such a log
// is kept as "<path>-wal.foreign-<time>", the save is left as it is. A save
// without an identity yet (made before the store kept one) cannot tell.
void setAsideForeignLog(const std::string& path) {
    const std::string logPath = path + "-wal";
    std::error_code ec;
    if (!fs::exists(logPath, ec) || fs::file_size(logPath, ec) == 0 || ec) return;
    const std::int32_t own = identityInMainFile(path);
    if (own == 0) return;
    const std::optional<std::int32_t> seen = identityThroughLog(path);
    if (!seen || *seen == own) return;
    std::string kept = logPath + ".foreign-" + timeStamp();
    for (int n = 2; fs::exists(kept, ec); ++n) kept = logPath + ".foreign-" + timeStamp() + "-" + std::to_string(n);
    fs::rename(logPath, kept, ec);
    if (ec) {
        log("settings: the log beside %s belongs to another save (identity %d, the save's is %d) and cannot be "
            "set aside: %s",
            path.c_str(), static_cast<int>(*seen), static_cast<int>(own), ec.message().c_str());
        return;
    }
    fs::remove(path + "-shm", ec);
    log("settings: the log beside %s belongs to another save (identity %d, the save's is %d); kept as %s, not "
        "replayed",
        path.c_str(), static_cast<int>(*seen), static_cast<int>(own), kept.c_str());
}

// A start after a kill in the middle of a salvage: the fresh file was
// complete but not yet renamed (no save), or it was still being built.
void finishInterruptedSalvage(const std::string& path) {
    const std::string build = salvageBuildPath(path);
    std::error_code ec;
    if (!fs::exists(build, ec)) return;
    if (fs::exists(path, ec) || fs::exists(build + "-journal", ec)) {
        fs::remove(build, ec);
        fs::remove(build + "-journal", ec);
        return;
    }
    fs::rename(build, path, ec);
    log("settings: a salvage was interrupted; its fresh file %s %s", path.c_str(),
        ec ? ("cannot take its place: " + ec.message()).c_str() : "now takes its place");
}

// SQLite makes the -shm index with the file's own mode: read while the file
// was read-only, it is read-only too and keeps every later connection from
// writing. Once the file is writable, such an index of this user's is removed;
// SQLite builds it again from the log.
void dropReadOnlyIndexOfOurs(const std::string& path) {
    const std::string index = path + "-shm";
    struct stat info {};
    if (::stat(index.c_str(), &info) != 0 || info.st_uid != ::geteuid()) return;
    if (::access(index.c_str(), W_OK) == 0 || ::access(path.c_str(), W_OK) != 0) return;
    std::error_code ec;
    fs::remove(index, ec);
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const std::string& dataDirectory, Sync sync) : sync_(sync) {
    std::error_code ec;
    if (!dataDirectory.empty()) fs::create_directories(dataDirectory, ec);
    std::string path = (fs::path(dataDirectory) / kFileName).string();
    if (ec) {
        keepInMemory(path, ec.message(), SqliteSalvage());
        return;
    }
    finishInterruptedSalvage(path);
    setAsideForeignLog(path);
    std::string why;
    switch (open(path, why)) {
        case OpenResult::Opened:
            startDurable(path);
            return;
        case OpenResult::Damaged:
            recoverFromDamage(path, why);
            return;
        case OpenResult::Refused:
            closeDatabase(false);
            fs::exists(path, ec) ? keepInMemory(path, why, SqliteSalvage::fromFile(path), true)
                                 : keepInMemory(path, why, SqliteSalvage(), true);
            return;
    }
}

SqliteSettingsStore::~SqliteSettingsStore() {
    checkpointer_.reset();  // its connection closes first, so ours is the last and folds the log in
    closeDatabase();
}

void SqliteSettingsStore::startDurable(const std::string& path) {
    path_ = path;
    checkpointer_ = std::make_unique<SqliteCheckpointer>(path_);
    sqlite3_wal_hook(db_, &SqliteSettingsStore::onWalCommit, this);
}

void SqliteSettingsStore::recoverFromDamage(const std::string& path, const std::string& why) {
    closeDatabase(false);
    SqliteSalvage salvage = SqliteSalvage::fromFile(path);
    std::string loss = salvage.lossReport();
    if (!loss.empty()) ++lossesToDamage_;
    std::string problem;
    std::string keptAs = replaceWithSalvage(path, salvage, problem);
    if (keptAs.empty()) {
        log("settings: %s is damaged (%s) and cannot be replaced (%s)", path.c_str(), why.c_str(), problem.c_str());
        keepInMemory(path, "it is damaged", salvage);
        return;
    }
    log("settings: %s is damaged (%s); kept as %s, %zu readable rows copied into a fresh one%s%s", path.c_str(),
        why.c_str(), keptAs.c_str(), salvage.rows().size(), loss.empty() ? "" : "; ", loss.c_str());
    std::string reopenWhy;
    if (open(path, reopenWhy) == OpenResult::Opened) {
        startDurable(path);
        return;
    }
    closeDatabase(false);
    keepInMemory(path, reopenWhy, salvage);
}

void SqliteSettingsStore::keepInMemory(const std::string& path, const std::string& why, const SqliteSalvage& loaded,
                                       bool retry) {
    path_.clear();
    openInMemory(&loaded);
    log("settings: cannot write %s (%s); %zu saved values loaded, progress is kept in memory%s", path.c_str(),
        why.c_str(), loaded.rows().size(), retry ? " until the file takes writes again" : " for this run only");
    refusedPath_ = retry ? path : std::string();
    memoryHoldsWholeSave_ = loaded.unreadable().empty() && loaded.lossReport().empty();
    changedInMemory_.clear();
    nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
}

bool SqliteSettingsStore::keepsProgress() {
    passOnCheckpointFailure();
    retryRefusedFile();
    return isDurable();
}

void SqliteSettingsStore::noteChanged(std::string_view key) {
    if (!refusedPath_.empty()) changedInMemory_.emplace(key);
}

SqliteSettingsStore::Connection SqliteSettingsStore::takeConnection() {
    Connection taken{db_, select_, upsert_, delete_};
    db_ = nullptr;
    select_ = upsert_ = delete_ = nullptr;
    return taken;
}

void SqliteSettingsStore::restoreConnection(const Connection& connection) {
    db_ = connection.db;
    select_ = connection.select;
    upsert_ = connection.upsert;
    delete_ = connection.remove;
}

void SqliteSettingsStore::closeConnection(const Connection& connection) {
    for (sqlite3_stmt* statement : {connection.select, connection.upsert, connection.remove})
        sqlite3_finalize(statement);
    sqlite3_close_v2(connection.db);
}

void SqliteSettingsStore::retryRefusedFile() {
    if (refusedPath_.empty() || recovering_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextRetry_) return;
    nextRetry_ = now + kRetryInterval;
    const std::string path = refusedPath_;
    std::error_code ec;
    const bool fileThere = fs::exists(path, ec);
    Connection memory = takeConnection();
    probing_ = true;
    std::string why;
    dropReadOnlyIndexOfOurs(path);
    bool back = open(path, why) == OpenResult::Opened;
    if (back && !memoryHoldsWholeSave_) {
        // Memory began from defaults where the file could not be read: the
        // file keeps what it has, and play stays in memory.
        log("settings: %s takes writes again, but this run's values began from an incomplete read of it; they "
            "stay in memory",
            path.c_str());
        refusedPath_.clear();
        back = false;
    } else if (back) {
        back = writeBack(memory.db, !fileThere, why);
    }
    probing_ = false;
    if (!back) {
        closeDatabase(false);
        restoreConnection(memory);
        return;
    }
    const std::size_t written = fileThere ? changedInMemory_.size() : 0;
    closeConnection(memory);
    refusedPath_.clear();
    changedInMemory_.clear();
    mismatchReported_.clear();
    startDurable(path);
    if (fileThere)
        log("settings: %s takes writes again; the %zu values changed meanwhile are written into it", path.c_str(),
            written);
    else
        log("settings: %s was gone and is written anew from the values in memory", path.c_str());
}

bool SqliteSettingsStore::writeBack(sqlite3* memory, bool everyRow, std::string& why) {
    std::vector<std::string> keys;
    if (everyRow) {
        SqliteSalvage all = SqliteSalvage::fromConnection(memory);
        for (const SqliteSalvage::Row& row : all.rows()) keys.push_back(row.key);
    } else {
        keys.assign(changedInMemory_.begin(), changedInMemory_.end());
    }
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(memory, "SELECT value FROM settings WHERE key = ?1", -1, &read, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        sqlite3_finalize(read);
        return false;
    }
    bool written = true;
    for (const std::string& key : keys) {
        sqlite3_bind_text(read, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const bool held = sqlite3_step(read) == SQLITE_ROW;
        sqlite3_stmt* statement = held ? upsert_ : delete_;
        if (held) sqlite3_bind_value(statement, 2, sqlite3_column_value(read, 0));
        written = step(statement, key, why) == SQLITE_DONE;
        sqlite3_reset(read);
        if (!written) break;
    }
    sqlite3_finalize(read);
    if (written && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        written = false;
    }
    if (!written && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return written;
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::open(const std::string& path, std::string& why) {
    std::error_code sizeError;
    if (fs::exists(path, sizeError) && fs::file_size(path, sizeError) == 0 && !sizeError) {
        // SQLite would take it for a new database: a save lost its content.
        why = "the file is empty";
        return OpenResult::Damaged;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        std::error_code ec;
        bool fileThere = fs::exists(path, ec);  // a file that cannot be opened, not a missing one
        return meansDamaged(code) && fileThere ? OpenResult::Damaged : OpenResult::Refused;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return OpenResult::Refused;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &SqliteSettingsStore::onBusy, this);
    // Closing a file found damaged must not fold its log into it or delete the log.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Check what is there before anything is written, so a damaged file is
    // kept exactly as it was found. The full check, which also compares the
    // key index with the table: the file is a few pages.
    std::string check;
    if ((rc = queryText(db_, "PRAGMA integrity_check", check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        // The first complaint, on one line (SQLite puts the database's name on a line of its own).
        std::replace(check.begin(), check.end(), '\n', ' ');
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
    // The save's identity goes into the main file before the log exists.
    if (!tableThere) sqlite3_exec(db_, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
    std::string identity;
    if ((rc = queryText(db_, "PRAGMA application_id", identity)) != SQLITE_OK) return fail(rc);
    if (identity == "0") {
        const std::string sql = "PRAGMA application_id=" + std::to_string(newSaveIdentity());
        if ((rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    }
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
            return OpenResult::Refused;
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

// `foldLog` false closes a file in trouble without folding its log into it.
void SqliteSettingsStore::closeDatabase(bool foldLog) {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ && !foldLog) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteSettingsStore::openInMemory(const SqliteSalvage* rows) {
    std::string why;
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr) ==
            SQLITE_OK &&
        prepareStatements()) {
        if (rows && !rows->writeInto(db_, why)) log("settings: the saved values do not fit in memory (%s)", why.c_str());
        return;
    }
    log("settings: no memory store either (%s); every read gives its default",
        db_ ? sqlite3_errmsg(db_) : "out of memory");
    closeDatabase();
}

void SqliteSettingsStore::checkpointSoon() {
    if (checkpointer_) checkpointer_->requestCheckpoint();
}

bool SqliteSettingsStore::recoverFrom(int rc, bool writing, const std::string& why) {
    if (path_.empty() || recovering_) return false;
    const bool damaged = meansDamaged(rc);
    if (!damaged && !(writing && refusesWrites(rc))) return false;
    recovering_ = true;
    const std::string path = path_;
    checkpointer_.reset();
    if (damaged) {
        recoverFromDamage(path, why);
    } else {
        // What the file holds now, read through the connection that has it open.
        SqliteSalvage loaded = SqliteSalvage::fromConnection(db_);
        closeDatabase(false);
        keepInMemory(path, why, loaded, true);
    }
    mismatchReported_.clear();
    recovering_ = false;
    return true;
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
// A file tried again while refused is not waited for at all.
int SqliteSettingsStore::onBusy(void* store, int attempts) {
    auto* self = static_cast<SqliteSettingsStore*>(store);
    if (self->probing_) return 0;
    constexpr int kShortSteps = 100;  // 100 x 20 us
    if (attempts < kShortSteps) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        return 1;
    }
    const bool ownWriter = self->checkpointer_ && self->checkpointer_->isWriting();
    if (attempts < kShortSteps + (ownWriter ? kOwnWriterWaitMs : kBusyWaitMs)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }
    return 0;
}

sqlite3_stmt* SqliteSettingsStore::findValue(std::string_view key) {
    for (int attempt = 0; select_ && attempt < 2; ++attempt) {
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(select_);
        if (rc == SQLITE_ROW) return select_;
        if (rc == SQLITE_DONE) return nullptr;
        const std::string why = sqlite3_errmsg(db_);
        log("settings: cannot read %.*s: %s", static_cast<int>(key.size()), key.data(), why.c_str());
        sqlite3_reset(select_);
        if (!recoverFrom(rc, false, why)) return nullptr;
    }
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

int SqliteSettingsStore::step(sqlite3_stmt* statement, std::string_view key, std::string& why) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    return rc;
}

template <typename BindValue>
bool SqliteSettingsStore::write(sqlite3_stmt* SqliteSettingsStore::*statement, std::string_view key,
                                BindValue bindValue) {
    retryRefusedFile();
    int rc = SQLITE_MISUSE;
    for (int attempt = 0; this->*statement && attempt < 2; ++attempt) {
        bindValue(this->*statement);
        std::string why;
        rc = step(this->*statement, key, why);
        if (rc == SQLITE_DONE) break;
        log("settings: cannot write %.*s: %s", static_cast<int>(key.size()), key.data(), why.c_str());
        if (!recoverFrom(rc, true, why)) break;
    }
    passOnCheckpointFailure();
    if (rc == SQLITE_DONE) noteChanged(key);
    return rc == SQLITE_DONE;
}

void SqliteSettingsStore::setInt(std::string_view key, std::int64_t value) {
    if (write(&SqliteSettingsStore::upsert_, key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); }))
        forgetMismatch(key);
}

void SqliteSettingsStore::setString(std::string_view key, std::string_view value) {
    auto bind = [value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    };
    if (write(&SqliteSettingsStore::upsert_, key, bind)) forgetMismatch(key);
}

void SqliteSettingsStore::forgetMismatch(std::string_view key) {
    if (mismatchReported_.empty()) return;
    auto it = mismatchReported_.find(key);
    if (it != mismatchReported_.end()) mismatchReported_.erase(it);
}

void SqliteSettingsStore::remove(std::string_view key) {
    write(&SqliteSettingsStore::delete_, key, [](sqlite3_stmt*) {});
}

int SqliteSettingsStore::stepEntry(const SettingsBatch::Entry& entry, std::string& why) {
    sqlite3_stmt* statement = std::holds_alternative<SettingsBatch::Removal>(entry.value) ? delete_ : upsert_;
    StatementReset reset(statement);
    sqlite3_bind_text(statement, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_STATIC);
    if (auto* i = std::get_if<std::int64_t>(&entry.value)) sqlite3_bind_int64(statement, 2, *i);
    if (auto* s = std::get_if<std::string>(&entry.value))
        sqlite3_bind_text(statement, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
    return rc;
}

// The whole batch in one transaction; a damaged file or a refused write is
// recovered from like a single write, and the batch is tried once more on the
// database that replaces it.
bool SqliteSettingsStore::apply(const SettingsBatch& batch) {
    if (batch.empty()) return true;
    retryRefusedFile();
    bool written = false;
    for (int attempt = 0; upsert_ && delete_ && attempt < 2 && !written; ++attempt) {
        std::string why;
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            log("settings: cannot start a batch of %zu writes: %s", batch.entries().size(), why.c_str());
        } else {
            written = true;
            for (const SettingsBatch::Entry& entry : batch.entries()) {
                rc = stepEntry(entry, why);
                if (rc != SQLITE_DONE) {
                    log("settings: cannot write %s: %s", entry.key.c_str(), why.c_str());
                    written = false;
                    break;
                }
            }
            if (written && (rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
                why = sqlite3_errmsg(db_);
                log("settings: cannot commit a batch of %zu writes: %s", batch.entries().size(), why.c_str());
                written = false;
            }
            if (!written) {
                if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                log("settings: batch of %zu writes rolled back; none was made", batch.entries().size());
            }
        }
        if (!written && !recoverFrom(rc, true, why)) break;
    }
    if (written)
        for (const SettingsBatch::Entry& entry : batch.entries()) {
            forgetMismatch(entry.key);
            noteChanged(entry.key);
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
