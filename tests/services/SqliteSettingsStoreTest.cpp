// The SQLite store as other programs see it: the file format, a second
// process writing into it while the game runs, the background checkpoint.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempDirectory.h"
#include "backends/sqlite/SqliteSettingsStore.h"
#include "engine/base/Log.h"
#include "support/WaitUntil.h"

extern char** environ;

namespace {

using engine::SqliteSettingsStore;

// Runs the sqlite3 shell, a second SQLite client in its own process, on the
// database and returns what it prints.
std::string runSqliteShell(const std::string& database, const std::string& sql) {
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string timeout = ".timeout 2000";
    std::vector<char*> argv = {const_cast<char*>("sqlite3"), const_cast<char*>("-cmd"), timeout.data(),
                               const_cast<char*>(database.c_str()), const_cast<char*>(sql.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (rc != 0) return "cannot start sqlite3";
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "sqlite3 failed: " + printed;
    while (!printed.empty() && printed.back() == '\n') printed.pop_back();
    return printed;
}

TEST(SqliteSettingsStore, SaveIsAPlainTableAnySqliteClientReads) {
    velune_test::TempDirectory dir;
    {
        SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.isDurable());
        EXPECT_EQ(store.databasePath(), dir.file("settings.sqlite3"));
        store.setInt("SAVED_KEY_CURRENT_MONEY", 1200);
        store.setString("SAVED_KEY_BOOST_TIME", "1700000000");
    }
    EXPECT_EQ(runSqliteShell(dir.file("settings.sqlite3"),
                             "SELECT key, typeof(value), value FROM settings ORDER BY key"),
              "SAVED_KEY_BOOST_TIME|text|1700000000\nSAVED_KEY_CURRENT_MONEY|integer|1200");

    SqliteSettingsStore reopened(dir.path());
    EXPECT_EQ(reopened.getInt("SAVED_KEY_CURRENT_MONEY", 0), 1200);
    EXPECT_EQ(reopened.getString("SAVED_KEY_BOOST_TIME", ""), "1700000000");
}

TEST(SqliteSettingsStore, BatchIsOneTransactionThatSurvivesReopeningOrLeavesNothing) {
    velune_test::TempDirectory dir;
    {
        SqliteSettingsStore store(dir.path());
        store.setInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", 2);
        engine::SettingsBatch credit;
        credit.setInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", 22).remove("SAVED_KEY_PENDING_STORE_PURCHASES");
        EXPECT_TRUE(store.apply(credit));
    }
    // Another client makes one key unwritable: a batch touching it writes none of its keys.
    EXPECT_EQ(runSqliteShell(dir.file("settings.sqlite3"),
                             "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'SAVED_KEY_REFUSED' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              "");
    SqliteSettingsStore store(dir.path());
    EXPECT_EQ(store.getInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", 0), 22);
    engine::LogCapture log;
    engine::SettingsBatch batch;
    batch.setInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", 42).setInt("SAVED_KEY_REFUSED", 1);
    EXPECT_FALSE(store.apply(batch));
    EXPECT_TRUE(log.contains("cannot write SAVED_KEY_REFUSED"));
    EXPECT_TRUE(log.contains("rolled back"));
    EXPECT_EQ(store.getInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", 0), 22);
    store.setInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", 23);  // the connection is usable afterwards
    EXPECT_EQ(store.getInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", 0), 23);
}

TEST(SqliteSettingsStore, SecondProcessWritesAreSeenAtTheNextRead) {
    velune_test::TempDirectory dir;
    SqliteSettingsStore store(dir.path());
    std::string db = dir.file("settings.sqlite3");
    EXPECT_EQ(store.getInt("SAVED_KEY_IS_BOOST_DONE", -1), -1);

    // The host's write after a completed post, while the game has the store open.
    ASSERT_EQ(runSqliteShell(db, "INSERT INTO settings(key, value) VALUES('SAVED_KEY_IS_BOOST_DONE', 1) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
              "");
    EXPECT_EQ(store.getInt("SAVED_KEY_IS_BOOST_DONE", -1), 1);

    // And the other way: the game's write is what the other process reads.
    store.setInt("SAVED_KEY_IS_BOOST_DONE", 0);
    EXPECT_EQ(runSqliteShell(db, "SELECT value FROM settings WHERE key = 'SAVED_KEY_IS_BOOST_DONE'"), "0");
    ASSERT_EQ(runSqliteShell(db, "UPDATE settings SET value = 1 WHERE key = 'SAVED_KEY_IS_BOOST_DONE'"), "");
    EXPECT_EQ(store.getInt("SAVED_KEY_IS_BOOST_DONE", -1), 1);
}

TEST(SqliteSettingsStore, ForeignValueTypesReadAsDefaultAndAreLoggedOnce) {
    velune_test::TempDirectory dir;
    SqliteSettingsStore store(dir.path());
    ASSERT_EQ(runSqliteShell(dir.file("settings.sqlite3"),
                             "INSERT INTO settings VALUES('REAL_KEY', 1.5), ('BLOB_KEY', x'0102'), "
                             "('NULL_KEY', NULL), ('TEXT_NUMBER', '42')"),
              "");
    engine::LogCapture log;
    for (int round = 0; round < 3; ++round) {  // a key polled every frame logs once, not every frame
        EXPECT_EQ(store.getInt("REAL_KEY", -1), -1);
        EXPECT_EQ(store.getString("BLOB_KEY", "d"), "d");
        EXPECT_EQ(store.getInt("NULL_KEY", -1), -1);
        EXPECT_EQ(store.getString("NULL_KEY", "d"), "d");
        EXPECT_EQ(store.getInt("TEXT_NUMBER", -1), -1);
    }
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("REAL_KEY holds a REAL"));
    EXPECT_TRUE(log.contains("TEXT_NUMBER holds a TEXT"));
    EXPECT_TRUE(store.contains("NULL_KEY"));

    // Once the game writes the key, it reads normally and a later mismatch is reported again.
    store.setInt("TEXT_NUMBER", 42);
    EXPECT_EQ(store.getInt("TEXT_NUMBER", -1), 42);
    log.clear();
    EXPECT_EQ(store.getString("TEXT_NUMBER", "d"), "d");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SqliteSettingsStore, BackgroundThreadFoldsTheLogIntoTheMainFile) {
    velune_test::TempDirectory dir;
    SqliteSettingsStore store(dir.path());
    store.setString("SAVED_KEY_FIRST", "kept");
    for (int i = 0; i < 3000; ++i) store.setInt("SAVED_KEY_COUNTER", i);  // about 3000 log pages

    // Once the writes pause, the thread checkpoints and restarts the log itself.
    ASSERT_TRUE(testsupport::waitUntil([&] { return store.backgroundRestartCount() > 0; }));
    EXPECT_GT(store.checkpointCount(), 0u);

    // The main file alone, without its log, already holds the values. One
    // more checkpoint may still be writing it, so a copy taken meanwhile may
    // be torn: copies are taken until one reads back.
    velune_test::TempDirectory copy;
    std::string first;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        std::filesystem::copy_file(dir.file("settings.sqlite3"), copy.file("settings.sqlite3"),
                                   std::filesystem::copy_options::overwrite_existing);
        first = runSqliteShell(copy.file("settings.sqlite3"), "SELECT value FROM settings WHERE key = 'SAVED_KEY_FIRST'");
        return first == "kept";
    }));
    EXPECT_EQ(first, "kept");
}

TEST(SqliteSettingsStore, UnusableDataDirectoryKeepsValuesInMemory) {
    velune_test::TempDirectory dir;
    std::ofstream(dir.file("plain-file")) << "not a directory";
    engine::LogCapture log;
    SqliteSettingsStore store(dir.file("plain-file/data"));
    EXPECT_FALSE(store.isDurable());
    EXPECT_TRUE(log.contains("kept in memory"));
    store.setInt("SAVED_KEY_CURRENT_MONEY", 5);
    store.setString("SAVED_KEY_NAME", "x");
    EXPECT_EQ(store.getInt("SAVED_KEY_CURRENT_MONEY", 0), 5);
    EXPECT_EQ(store.getString("SAVED_KEY_NAME", ""), "x");
}

}  // namespace
