#include "backends/sqlite/SqliteCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Log pages after which a checkpoint is asked for (SQLite's own default).
constexpr int kCheckpointPages = 1000;
// Past this the checkpoint runs even while the game keeps writing.
constexpr int kForceCheckpointPages = 10000;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

}  // namespace

SqliteCheckpointer::SqliteCheckpointer(std::string databasePath) : SqliteCheckpointer(std::move(databasePath), Timing{}) {}

SqliteCheckpointer::SqliteCheckpointer(std::string databasePath, Timing timing)
    : path_(std::move(databasePath)), timing_(timing), thread_([this] { run(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SqliteCheckpointer::afterCommit(int logPages) {
    lastCommitNs_.store(nowNs(), std::memory_order_relaxed);
    logPages_.store(logPages, std::memory_order_relaxed);
    // The first write since the last checkpoint began arms the next one.
    if (!unsettledWrite_.exchange(true, std::memory_order_relaxed)) {
        {
            std::lock_guard lock(mutex_);
            settleArmed_ = true;
            settleAt_ = Clock::now() + timing_.settleDelay;
        }
        wake_.notify_one();
    }
    // Ask once per kCheckpointPages new pages, not after every commit: while
    // the game writes without pause the log cannot restart, and asking each
    // time would only queue up checkpoints.
    if (logPages < pagesAtLastRequest_) pagesAtLastRequest_ = 0;  // the log restarted
    if (logPages - pagesAtLastRequest_ < kCheckpointPages) return;
    pagesAtLastRequest_ = logPages;
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void SqliteCheckpointer::requestCheckpoint() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

std::string SqliteCheckpointer::takeFailure() {
    if (!failed_.load(std::memory_order_relaxed)) return {};
    std::lock_guard lock(mutex_);
    failed_ = false;
    return std::move(failure_);
}

void SqliteCheckpointer::fail(const std::string& what) {
    std::string failure = what + ": " + (db_ ? sqlite3_errmsg(db_) : "no connection");
    if (failure == lastFailure_) return;
    lastFailure_ = failure;
    std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
    failed_ = true;
}

bool SqliteCheckpointer::gameIdle() const {
    return nowNs() - lastCommitNs_.load(std::memory_order_relaxed) >=
           std::chrono::duration_cast<std::chrono::nanoseconds>(timing_.idleGap).count();
}

void SqliteCheckpointer::run() {
    while (waitForWork()) {
        // Writes from now on arm the next checkpoint; this one takes the earlier.
        unsettledWrite_.store(false, std::memory_order_relaxed);
        if (!waitUntilIdle()) break;
        if (!db_ && !open()) continue;
        if (checkpoint() && gameIdle()) restartLog();
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Waits for a request or for the armed time; false when asked to stop.
bool SqliteCheckpointer::waitForWork() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) return false;
        if (requested_ || (settleArmed_ && Clock::now() >= settleAt_)) break;
        if (settleArmed_)
            wake_.wait_until(lock, settleAt_);
        else
            wake_.wait(lock);
    }
    requested_ = false;
    settleArmed_ = false;
    return true;
}

// Waits for a pause in the game's writes; false when asked to stop.
bool SqliteCheckpointer::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    while (!stopping_ && !gameIdle() && logPages_.load(std::memory_order_relaxed) < kForceCheckpointPages)
        wake_.wait_for(lock, timing_.idleGap);
    return !stopping_;
}

bool SqliteCheckpointer::open() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection only learns that the file uses a write-ahead log when it
    // first reads; until then a checkpoint would quietly do nothing.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_wal_hook(
            db_,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<SqliteCheckpointer*>(self)->ownCommitPages_ = pages;
                return SQLITE_OK;
            },
            this);
        return true;
    }
    fail("checkpoint connection");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
}

// A passive checkpoint; true when the whole log is now in the main file.
bool SqliteCheckpointer::checkpoint() {
    int logFrames = 0;
    int copiedFrames = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc == SQLITE_BUSY) return false;  // another process checkpoints; the next request retries
    if (rc != SQLITE_OK) {
        fail("checkpoint");
        return false;
    }
    ++checkpoints_;
    lastFailure_.clear();
    return logFrames > 0 && copiedFrames == logFrames;
}

// One write of our own, now, while the game is idle: the first write after a
// complete checkpoint is the one that restarts the log.
void SqliteCheckpointer::restartLog() {
    // The write lock is only tried, never waited for: if the game writes now,
    // its own write restarts the log instead.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    struct Writing {
        std::atomic<bool>& flag;
        explicit Writing(std::atomic<bool>& f) : flag(f) { flag = true; }
        ~Writing() { flag = false; }
    } writing(writing_);
    sqlite3_stmt* read = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW)
        version = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    std::string sql = "PRAGMA user_version=" + std::to_string(version);
    ownCommitPages_ = 0;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        if (ownCommitPages_ == 1) ++restarts_;  // our page is the first of a new log
        return;
    }
    fail("log restart");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace engine
