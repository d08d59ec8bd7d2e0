#pragma once
// The durable settings store: one SQLite database "settings.sqlite3" in the
// data directory with one table
//
//     settings(key TEXT PRIMARY KEY, value)
//
// integers stored as INTEGER and texts as TEXT, so any SQLite client can read
// and write a save (the Android host writes one key after a completed post).
//
// Durability. The file is in WAL mode with synchronous=NORMAL: a set has gone
// to the operating system when it returns, so it survives the process being
// killed right after. A power cut may lose the last writes but never damages
// the file; Sync::Full also survives that, at the cost of one fsync a write.
// SQLite's automatic checkpoint is off on this connection (it would stall a
// write for a whole frame); a SqliteCheckpointer thread checkpoints and
// restarts the log while the game is not writing. New files use 1 KiB pages
// (a write copies one page into the log).
//
// Read rule. getInt answers only a value stored as INTEGER, getString only a
// value stored as TEXT. Anything else under the key (a TEXT read by getInt,
// an INTEGER read by getString, or a REAL, BLOB or NULL written by another
// client) reads as the default, and the first such read of a key logs a line.
// Every read goes to the database, so a value another process wrote is seen
// at the next read.
//
// Damage. A file that is not a database, fails its integrity check, is empty
// (0 bytes) or meets SQLite's "damaged" error on a later read or write is
// salvaged (SqliteSalvage): every row that can be read goes into a fresh file,
// the damaged one is kept as "settings.sqlite3.damaged-<time>" (with its -wal
// and -shm files), and the keys that could not be read are logged.
//
// Refusal. A save that can be read but not written (a read-only file or
// folder, a -shm file of another user, a full disk, an I/O error, a write lock
// another program holds for more than about 20 ms) is no damage and is left as
// it is: what can be read is loaded into memory, play goes on there, and
// keepsProgress() says so. A write refused later (the disk fills up, another
// program locks the file) moves the values into memory the same way. Without
// a data directory the values live in memory from the start.
//
// Return. While refused, the store tries the file again every two seconds (on
// keepsProgress(), which the game asks every frame, and on writes). Once it can
// be written, the keys changed in memory are written into it in one
// transaction (every value when the file is gone) and the store is durable
// again. Values loaded from an incomplete read are never written back: they
// would replace what the file holds with defaults.
//
// Checkpoints. Besides the background thread's own (see SqliteCheckpointer),
// checkpointSoon() asks for one at once, so a lost log costs seconds of play.
//
// Game thread only, like every settings access.
#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "engine/services/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteCheckpointer;
class SqliteSalvage;

class SqliteSettingsStore : public SettingsStore {
public:
    enum class Sync {
        Normal,  // survives a process kill
        Full,    // survives a power cut too (one fsync per write)
    };
    static constexpr const char* kFileName = "settings.sqlite3";

    explicit SqliteSettingsStore(const std::string& dataDirectory, Sync sync = Sync::Normal);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    std::int64_t getInt(std::string_view key, std::int64_t defaultValue) override;
    std::string getString(std::string_view key, std::string_view defaultValue) override;
    void setInt(std::string_view key, std::int64_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool contains(std::string_view key) override;
    void remove(std::string_view key) override;
    // BEGIN IMMEDIATE, one statement per entry, COMMIT; any failure rolls
    // the whole batch back.
    bool apply(const SettingsBatch& batch) override;
    // Every set is committed when it returns; nothing is left to flush.
    void flush() override {}
    bool keepsProgress() override;
    void checkpointSoon() override;
    int lossesToDamage() override { return lossesToDamage_; }

    // The database file, or empty when the values only live in memory.
    const std::string& databasePath() const { return path_; }
    bool isDurable() const { return !path_.empty(); }
    // Background checkpoints, and log restarts the background thread did so
    // that the game's next write did not have to (tests and benchmarks).
    std::uint64_t checkpointCount() const;
    std::uint64_t backgroundRestartCount() const;

private:
    enum class OpenResult { Opened, Damaged, Refused };
    OpenResult open(const std::string& path, std::string& why);
    bool prepareStatements();
    void closeDatabase(bool foldLog = true);
    void startDurable(const std::string& path);
    void recoverFromDamage(const std::string& path, const std::string& why);
    // `retry`: the file is refused, not damaged, and is tried again later.
    void keepInMemory(const std::string& path, const std::string& why, const SqliteSalvage& loaded,
                      bool retry = false);
    void openInMemory(const SqliteSalvage* rows);
    // While refused: the file once more, when its time has come.
    void retryRefusedFile();
    // Writes what the memory database `memory` holds for the changed keys (or
    // every row) into the file now open; one transaction.
    bool writeBack(sqlite3* memory, bool everyRow, std::string& why);
    void noteChanged(std::string_view key);
    // After an error met on the database: salvages a damaged file, or moves
    // the values into memory after a refused write. True when the store now
    // uses another database and the operation may be tried once more.
    bool recoverFrom(int rc, bool writing, const std::string& why);
    // Runs the statement (a member, as recovery prepares it anew) with the key
    // and what bindValue binds.
    template <typename BindValue>
    bool write(sqlite3_stmt* SqliteSettingsStore::*statement, std::string_view key, BindValue bindValue);
    int step(sqlite3_stmt* statement, std::string_view key, std::string& why);
    // One entry of a batch, inside the batch's transaction; the SQLite result.
    int stepEntry(const SettingsBatch::Entry& entry, std::string& why);
    sqlite3_stmt* findValue(std::string_view key);
    void reportTypeMismatch(std::string_view key, const char* wanted, int storedType);
    void forgetMismatch(std::string_view key);
    void passOnCheckpointFailure();
    static int onWalCommit(void* store, sqlite3* db, const char* name, int pages);
    static int onBusy(void* store, int attempts);

    // The connection's handles, set aside while the file is tried again.
    struct Connection {
        sqlite3* db = nullptr;
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* remove = nullptr;
    };
    Connection takeConnection();
    void restoreConnection(const Connection& connection);
    static void closeConnection(const Connection& connection);

    Sync sync_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
    std::set<std::string, std::less<>> mismatchReported_;
    bool recovering_ = false;
    // Refused: the file tried again, when, the keys changed in memory since,
    // and whether memory began from a complete read of the file.
    std::string refusedPath_;
    std::chrono::steady_clock::time_point nextRetry_;
    std::set<std::string, std::less<>> changedInMemory_;
    bool memoryHoldsWholeSave_ = false;
    bool probing_ = false;  // trying the file again: a lock is not waited for
    int lossesToDamage_ = 0;
};

}  // namespace engine
