#pragma once
// Keeps the settings database's write-ahead log short without the game thread
// ever paying for it. On a thread of its own with its own connection it
//  - copies the log back into the main file (a passive checkpoint, which never
//    blocks the game's reads or writes), once the game has been idle a moment:
//    about a second after a write the main file does not hold yet, at once
//    when asked (the app goes to the background, a scene changes), and after
//    every 1,000 log pages. So a lost log costs about a second of play;
//  - then restarts the log itself with one tiny write. Otherwise the game's
//    next write would restart it, and restarting syncs the log's header to
//    disk: an fsync, up to a millisecond or more, on the game thread.
// The tiny write stores the file's user_version again, unchanged; nothing
// reads it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class SqliteCheckpointer {
public:
    // How long the game must not have written before the thread touches the
    // file, and how soon after a write the main file should hold it.
    struct Timing {
        std::chrono::milliseconds idleGap{5};
        std::chrono::milliseconds settleDelay{1000};
    };
    explicit SqliteCheckpointer(std::string databasePath);
    SqliteCheckpointer(std::string databasePath, Timing timing);
    ~SqliteCheckpointer();  // stops and joins the thread
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // Game thread, after each commit, with the pages now in the log. Cheap.
    void afterCommit(int logPages);
    // Game thread: a checkpoint at the game's next pause in writing.
    void requestCheckpoint();

    // Checkpoints and log restarts done so far (tests and benchmarks).
    std::uint64_t checkpointCount() const { return checkpoints_.load(); }
    std::uint64_t restartCount() const { return restarts_.load(); }
    // The last failure of the thread, once, then empty; the same failure again
    // is not passed on until a checkpoint succeeds. The thread never logs
    // itself (the log belongs to the game thread); the store passes it on.
    std::string takeFailure();
    // True while the thread holds the write lock for its log restart (a
    // writer meeting the lock then waits longer: the restart may sync).
    bool isWriting() const { return writing_.load(std::memory_order_relaxed); }

private:
    void run();
    bool waitForWork();
    bool waitUntilIdle();
    bool open();
    bool checkpoint();
    void restartLog();
    bool gameIdle() const;
    void fail(const std::string& what);

    std::string path_;
    Timing timing_;
    sqlite3* db_ = nullptr;
    int ownCommitPages_ = 0;
    int pagesAtLastRequest_ = 0;  // game thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    // A write the main file does not hold yet arms a checkpoint at settleAt_.
    bool settleArmed_ = false;
    std::chrono::steady_clock::time_point settleAt_;
    std::atomic<bool> unsettledWrite_{false};
    std::string failure_;
    std::string lastFailure_;  // the thread's own: the same failure is passed on once
    std::atomic<bool> writing_{false};
    std::atomic<bool> failed_{false};
    std::atomic<int> logPages_{0};
    std::atomic<std::int64_t> lastCommitNs_{0};
    std::atomic<std::uint64_t> checkpoints_{0};
    std::atomic<std::uint64_t> restarts_{0};
    std::thread thread_;
};

}  // namespace engine
