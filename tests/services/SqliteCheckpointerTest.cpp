// The background checkpointer on a log written by a connection of the test's
// own: when it is asked for a checkpoint by the pages the game wrote, that it
// checkpoints past the page limit while the game never pauses, and that a
// checkpoint a reader held back is not taken for a complete one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "TempDirectory.h"
#include "backends/sqlite/SqliteCheckpointer.h"
#include "support/WaitUntil.h"

namespace {

using engine::SqliteCheckpointer;
using namespace std::chrono_literals;

// A database in write-ahead-log mode whose log is never checkpointed by the
// connection itself.
class LogWriter {
public:
    explicit LogWriter(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        run("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE t(x)");
    }
    ~LogWriter() { sqlite3_close(db_); }
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;
    void write(int rows) {
        for (int i = 0; i < rows; ++i) run("INSERT INTO t VALUES(randomblob(300))");
    }
    void run(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

private:
    sqlite3* db_ = nullptr;
};

// No checkpoint comes from the settle timer in these tests: only from requests.
constexpr SqliteCheckpointer::Timing kRequestsOnly{1ms, std::chrono::hours(1)};

TEST(SqliteCheckpointer, TheLogsPageCountStartsAgainOnceTheLogRestarted) {
    velune_test::TempDirectory dir;
    const std::string path = dir.file("t.sqlite3");
    LogWriter writer(path);
    writer.write(20);
    SqliteCheckpointer checkpointer(path, kRequestsOnly);
    checkpointer.afterCommit(1000);  // a thousand pages: a checkpoint is asked for
    ASSERT_TRUE(testsupport::waitUntil([&] { return checkpointer.checkpointCount() >= 1; }));
    // The log restarted and grew a thousand pages again: asked for once more.
    checkpointer.afterCommit(10);
    checkpointer.afterCommit(1005);
    EXPECT_TRUE(testsupport::waitUntil([&] { return checkpointer.checkpointCount() >= 2; }, 5s));
}

TEST(SqliteCheckpointer, PastThePageLimitItCheckpointsWhileTheGameNeverPauses) {
    velune_test::TempDirectory dir;
    const std::string path = dir.file("t.sqlite3");
    LogWriter writer(path);
    writer.write(20);
    // The game never pauses long enough: only the page limit lets the thread go on.
    SqliteCheckpointer checkpointer(path, {std::chrono::hours(1), std::chrono::hours(1)});
    checkpointer.afterCommit(10001);
    EXPECT_TRUE(testsupport::waitUntil([&] { return checkpointer.checkpointCount() >= 1; }, 5s));
}

// A reader on an older snapshot holds the checkpoint back; the thread must
// not then write its log-restarting page (the log cannot restart, and the
// page would only make it longer).
TEST(SqliteCheckpointer, ACheckpointAReaderHeldBackIsNotTakenForAComplete) {
    velune_test::TempDirectory dir;
    const std::string path = dir.file("t.sqlite3");
    LogWriter writer(path);
    writer.write(5);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    writer.write(5);
    const auto logSize = std::filesystem::file_size(path + "-wal");
    {
        SqliteCheckpointer checkpointer(path, kRequestsOnly);
        checkpointer.requestCheckpoint();
        ASSERT_TRUE(testsupport::waitUntil([&] { return checkpointer.checkpointCount() >= 1; }));
        checkpointer.requestCheckpoint();  // the first round is over once the second has checkpointed
        ASSERT_TRUE(testsupport::waitUntil([&] { return checkpointer.checkpointCount() >= 2; }));
        EXPECT_EQ(checkpointer.restartCount(), 0u);
    }
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), logSize) << "the thread wrote into a held-back log";
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
}

// A checkpoint that keeps failing (the file is gone) is passed on once, not
// at every request; the store logs what it is passed.
TEST(SqliteCheckpointer, TheSameFailureIsPassedOnOnce) {
    velune_test::TempDirectory dir;
    SqliteCheckpointer checkpointer(dir.file("missing.sqlite3"), kRequestsOnly);
    checkpointer.requestCheckpoint();
    std::string failure;
    ASSERT_TRUE(testsupport::waitUntil([&] { return !(failure = checkpointer.takeFailure()).empty(); }));
    EXPECT_NE(failure.find("checkpoint connection"), std::string::npos) << failure;
    for (int again = 0; again < 3; ++again) {
        checkpointer.requestCheckpoint();
        EXPECT_FALSE(testsupport::waitUntil([&] { return !checkpointer.takeFailure().empty(); }, 200ms));
    }
}

}  // namespace
