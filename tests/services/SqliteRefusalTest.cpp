// A save the game may read but not write (a read-only file or folder, a -shm
// file of another user, a full disk, a lock held by another program) is no
// damage: it stays where it is, unchanged; what can be read is loaded; play
// goes on in memory and the store says progress is not kept. Once the refusal
// ends, the store writes what changed in memory into the file.
//
// Each case runs the store in a child process: as root the child switches to
// the user "nobody" (root ignores file modes) or mounts a small tmpfs in a
// mount namespace of its own, which goes away with it. The full disk is that
// real tmpfs, so those cases need root and are skipped without it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "TempDirectory.h"
#include "backends/sqlite/SqliteSettingsStore.h"
#include "engine/base/Log.h"
#include "support/WaitUntil.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;

constexpr int kSavedKeys = 300;
constexpr uid_t kNobody = 65534;

std::string savedKey(int i) { return "SAVED_KEY_" + std::to_string(i); }
std::string savedValue(int i) { return std::to_string(i) + ":" + std::string(200, 'a'); }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeGoodSave(const std::string& dir) {
    SqliteSettingsStore store(dir);
    for (int i = 0; i < kSavedKeys; ++i) store.setString(savedKey(i), savedValue(i));
}

int savedKeysRead(engine::SettingsStore& store) {
    int read = 0;
    for (int i = 0; i < kSavedKeys; ++i) read += store.getString(savedKey(i), "") == savedValue(i);
    return read;
}

bool runningAsRoot() { return ::geteuid() == 0; }

// Fills the file system under `dir` up to its last byte.
void fillUp(const std::string& dir) {
    std::ofstream filler(dir + "/filler", std::ios::binary);
    std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
    std::ofstream small(dir + "/filler-tail", std::ios::binary);
    while (small.put('f') && small.flush()) {
    }
}

// A tmpfs of `size` over `dir`, seen by this process only.
bool mountPrivateTmpfs(const std::string& dir, const std::string& size) {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

void copySave(const std::string& from, const std::string& to) {
    std::ofstream(to + "/settings.sqlite3", std::ios::binary) << readFile(from + "/settings.sqlite3");
}

// What the child saw, passed back through a pipe.
struct Outcome {
    int setUpFailed = 0;
    int keepsProgress = -1;
    int savedKeysRead = -1;
    int newValueReadsBack = -1;
    int loggedDamage = -1;
    // After the refusal was lifted: the store durable again within a few
    // seconds, and what the file then held.
    int cameBack = -1;
    int fileHoldsNewValues = -1;
    int fileSavedKeysRead = -1;
};

// Another connection of the child's that holds the file's write lock.
sqlite3* lockHolder = nullptr;

bool holdWriteLock(const std::string& data, bool exclusiveMode) {
    const char* sql = exclusiveMode ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE" : "BEGIN EXCLUSIVE";
    return sqlite3_open((data + "/settings.sqlite3").c_str(), &lockHolder) == SQLITE_OK &&
           sqlite3_exec(lockHolder, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void releaseWriteLock() {
    sqlite3_close(lockHolder);
    lockHolder = nullptr;
}

// What the file holds, read by a connection of its own after the store closed.
void readBackFile(const std::string& dataDir, Outcome& outcome) {
    SqliteSettingsStore reopened(dataDir);
    outcome.fileHoldsNewValues = reopened.getInt("SAVED_KEY_CURRENT_MONEY", 0) == 4321 &&
                                 reopened.getString(savedKey(0), "") == "changed in memory";
    outcome.fileSavedKeysRead = savedKeysRead(reopened);
}

// Runs `body` in a child process and returns what it reported.
std::optional<Outcome> inChild(const std::function<Outcome()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(fds[0]);
        Outcome outcome = body();
        ssize_t written = ::write(fds[1], &outcome, sizeof outcome);
        ::_exit(written == sizeof outcome ? 0 : 3);
    }
    ::close(fds[1]);
    Outcome outcome;
    ssize_t got = ::read(fds[0], &outcome, sizeof outcome);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got != sizeof outcome || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return outcome;
}

// Opens the store on `dataDir`, reads the save and writes a new value; then,
// with `lift`, ends the refusal and waits for the store to write into the file
// again.
Outcome playOn(const std::string& dataDir, const std::function<void(const std::string&)>& lift = {}) {
    Outcome outcome;
    engine::LogCapture log;
    {
        SqliteSettingsStore store(dataDir);
        outcome.savedKeysRead = savedKeysRead(store);
        store.setInt("SAVED_KEY_CURRENT_MONEY", 4321);
        store.setString(savedKey(0), "changed in memory");
        outcome.keepsProgress = store.keepsProgress();
        outcome.newValueReadsBack = store.getInt("SAVED_KEY_CURRENT_MONEY", 0) == 4321 &&
                                    store.getString(savedKey(0), "") == "changed in memory";
        outcome.loggedDamage = log.contains("damaged");
        if (!lift) return outcome;
        lift(dataDir);
        outcome.cameBack = testsupport::waitUntil([&] { return store.keepsProgress(); }, std::chrono::seconds(6));
    }
    readBackFile(dataDir, outcome);
    return outcome;
}

bool becomeNobody() { return !runningAsRoot() || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0); }

// Kinds of refusal. `prepare` runs as the test's user on a healthy save,
// `inChild` in the child before the store opens (false: it could not set up).
struct Refusal {
    const char* name;
    bool needsRoot;
    std::function<void(const std::string& dataDir)> prepare;
    std::function<bool(const std::string& dataDir)> inChild;
    int mustLoad;  // saved rows the store must still read
    // Ends the refusal, in the child.
    std::function<void(const std::string& dataDir)> lift;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

// The last saved rows written again, left in the log only (a kill before the
// checkpoint), without the log's -shm index.
void leaveLastRowsInTheLog(const std::string& dataDir) {
    const std::string path = dataDir + "/settings.sqlite3";
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "UPDATE settings SET value = 'old' WHERE key = 'SAVED_KEY_299'", nullptr, nullptr, nullptr);
        sqlite3_close(db);  // folds the log in: the file holds the old value
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db, ("UPDATE settings SET value = '" + savedValue(299) + "' WHERE key = 'SAVED_KEY_299'").c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    fs::remove(path + "-shm");
}

// The data folder belongs to the user the child becomes, so file modes bind it.
void handToChildUser(const std::string& dataDir) {
    if (!runningAsRoot()) return;
    for (auto& entry : fs::recursive_directory_iterator(dataDir)) ::chown(entry.path().c_str(), kNobody, kNobody);
    ::chown(dataDir.c_str(), kNobody, kNobody);
}

class RefusedSave : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedSave, StaysUnchangedWhilePlayGoesOnInMemory) {
    const Refusal& refusal = GetParam();
    if (refusal.needsRoot && !runningAsRoot()) GTEST_SKIP() << "needs root (another user, or a tmpfs)";
    velune_test::TempDirectory dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string data = dir.file("data");
    writeGoodSave(data);
    const std::string path = data + "/settings.sqlite3";
    refusal.prepare(data);
    const std::string before = readFile(path);

    std::optional<Outcome> outcome = inChild([&] {
        if (!refusal.inChild(data)) {
            Outcome failed;
            failed.setUpFailed = 1;
            return failed;
        }
        return playOn(data);
    });
    ASSERT_TRUE(outcome.has_value()) << "the child crashed";
    if (outcome->setUpFailed) GTEST_SKIP() << "this machine cannot set the case up";
    EXPECT_EQ(outcome->keepsProgress, 0);
    EXPECT_GE(outcome->savedKeysRead, refusal.mustLoad);
    EXPECT_EQ(outcome->newValueReadsBack, 1);
    EXPECT_EQ(outcome->loggedDamage, 0);

    ::chmod(data.c_str(), 0755);
    ::chmod(path.c_str(), 0644);
    EXPECT_TRUE(readFile(path) == before) << "the save was changed";
    for (auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    fs::remove(path + "-shm");
    SqliteSettingsStore reopened(data);
    EXPECT_EQ(savedKeysRead(reopened), kSavedKeys);
}

// When the refusal ends during the session, the store notices within a few
// seconds and writes what it kept in memory into the file.
TEST_P(RefusedSave, TakesWritesAgainOnceTheRefusalEnds) {
    const Refusal& refusal = GetParam();
    if (refusal.needsRoot && !runningAsRoot()) GTEST_SKIP() << "needs root (another user, or a tmpfs)";
    velune_test::TempDirectory dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string data = dir.file("data");
    writeGoodSave(data);
    refusal.prepare(data);

    std::optional<Outcome> outcome = inChild([&] {
        if (!refusal.inChild(data)) {
            Outcome failed;
            failed.setUpFailed = 1;
            return failed;
        }
        return playOn(data, refusal.lift);
    });
    ASSERT_TRUE(outcome.has_value()) << "the child crashed";
    if (outcome->setUpFailed) GTEST_SKIP() << "this machine cannot set the case up";
    EXPECT_EQ(outcome->keepsProgress, 0);
    EXPECT_EQ(outcome->newValueReadsBack, 1);
    EXPECT_EQ(outcome->cameBack, 1);
    EXPECT_EQ(outcome->fileHoldsNewValues, 1);
    EXPECT_EQ(outcome->fileSavedKeysRead, kSavedKeys - 1);  // one of them changed in memory
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedSave,
    ::testing::Values(
        Refusal{"ReadOnlyFile", false,
                [](const std::string& data) {
                    handToChildUser(data);
                    ::chmod((data + "/settings.sqlite3").c_str(), 0444);
                },
                [](const std::string&) { return becomeNobody(); }, kSavedKeys,
                [](const std::string& data) { ::chmod((data + "/settings.sqlite3").c_str(), 0644); }},
        // Not even the first read can make its -wal and -shm files.
        Refusal{"ReadOnlyFolder", false,
                [](const std::string& data) {
                    handToChildUser(data);
                    ::chmod(data.c_str(), 0555);
                },
                [](const std::string&) { return becomeNobody(); }, kSavedKeys,
                [](const std::string& data) { ::chmod(data.c_str(), 0755); }},
        // The last rows only in the log, and no -shm index that a reader could
        // use or make: the rows are read from a private copy of file and log.
        Refusal{"ReadOnlyFolderWithRowsInTheLog", false,
                [](const std::string& data) {
                    leaveLastRowsInTheLog(data);
                    handToChildUser(data);
                    ::chmod(data.c_str(), 0555);
                },
                [](const std::string&) { return becomeNobody(); }, kSavedKeys,
                [](const std::string& data) { ::chmod(data.c_str(), 0755); }},
        Refusal{"ShmOfAnotherUser", true,
                [](const std::string& data) {
                    handToChildUser(data);
                    std::ofstream(data + "/settings.sqlite3-shm") << std::string(32768, '\0');
                    ::chmod((data + "/settings.sqlite3-shm").c_str(), 0600);  // root's own
                },
                [](const std::string&) { return becomeNobody(); }, kSavedKeys,
                [](const std::string& data) { fs::remove(data + "/settings.sqlite3-shm"); }},
        Refusal{"DiskFullAtStart", true, [](const std::string&) {},
                [](const std::string& data) {
                    // The save on a full tmpfs over a folder of its own.
                    std::string full = data + "/../full";
                    fs::create_directories(full);
                    if (!mountPrivateTmpfs(full, "256k")) return false;
                    copySave(data, full);
                    fillUp(full);
                    if (::mount(full.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
                    return true;
                },
                kSavedKeys,
                [](const std::string& data) {
                    fs::remove(data + "/filler");
                    fs::remove(data + "/filler-tail");
                }},
        // Another program writes (its write lock held longer than a frame):
        // the reads go on, the first write is refused.
        Refusal{"WriteLockedByAnotherProgram", false, [](const std::string&) {},
                [](const std::string& data) { return holdWriteLock(data, false); }, kSavedKeys,
                [](const std::string&) { releaseWriteLock(); }},
        // Held in exclusive mode, which keeps other connections' readers out too.
        Refusal{"LockedByAnotherProgram", false, [](const std::string&) {},
                [](const std::string& data) { return holdWriteLock(data, true); }, 0,
                [](const std::string&) { releaseWriteLock(); }}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Refusals that begin during play. `begin` runs in the child while the store
// is open (false: it could not set up), `lift` ends it.
struct RefusalDuringPlay {
    const char* name;
    bool needsRoot;
    std::function<bool(const std::string& dataDir)> begin;
    std::function<void(const std::string& dataDir)> lift;
};

void PrintTo(const RefusalDuringPlay& refusal, std::ostream* out) { *out << refusal.name; }

std::int64_t storedMoney(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    std::int64_t money = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'SAVED_KEY_CURRENT_MONEY'", -1, &read,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW)
        money = sqlite3_column_int64(read, 0);
    sqlite3_finalize(read);
    sqlite3_close(db);
    return money;
}

class RefusedDuringPlay : public ::testing::TestWithParam<RefusalDuringPlay> {};

// The write that meets the refusal and every later one go on in memory, the
// save keeps what it held, and once the refusal ends the file takes them.
TEST_P(RefusedDuringPlay, PlayGoesOnInMemoryAndTheFileTakesItOnceTheRefusalEnds) {
    const RefusalDuringPlay& refusal = GetParam();
    if (refusal.needsRoot && !runningAsRoot()) GTEST_SKIP() << "needs root for a tmpfs";
    velune_test::TempDirectory dir;
    const std::string data = dir.file("data");
    fs::create_directories(data);
    struct Report {
        int setUp = 0, keptBefore = 0, keepsAfter = -1, readsBack = 0, oldValueReads = 0, fileKeepsOld = 0,
            cameBack = 0, fileTakesNew = 0, fileKeepsBoth = 0;
    };
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Report report;
        if (!refusal.needsRoot || mountPrivateTmpfs(data, "512k")) {
            engine::LogCapture log;
            {
                SqliteSettingsStore store(data);
                store.setInt("SAVED_KEY_CURRENT_MONEY", 100);
                report.keptBefore = store.keepsProgress();
                report.setUp = refusal.begin(data);
                for (int i = 0; i < 50; ++i) store.setString(savedKey(i), savedValue(i));
                report.keepsAfter = store.keepsProgress();
                report.readsBack = store.getString(savedKey(49), "") == savedValue(49);
                report.oldValueReads = store.getInt("SAVED_KEY_CURRENT_MONEY", 0) == 100;
                report.fileKeepsOld = storedMoney(data + "/settings.sqlite3") == 100;
                refusal.lift(data);
                report.cameBack =
                    testsupport::waitUntil([&] { return store.keepsProgress(); }, std::chrono::seconds(6));
            }
            SqliteSettingsStore reopened(data);
            report.fileTakesNew = reopened.getString(savedKey(49), "") == savedValue(49);
            report.fileKeepsBoth = reopened.getInt("SAVED_KEY_CURRENT_MONEY", 0) == 100 &&
                                   reopened.getString(savedKey(0), "") == savedValue(0);
        }
        ::_exit(::write(fds[1], &report, sizeof report) == sizeof report ? 0 : 3);
    }
    ::close(fds[1]);
    Report report;
    ASSERT_EQ(::read(fds[0], &report, sizeof report), static_cast<ssize_t>(sizeof report));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    if (!report.setUp) GTEST_SKIP() << "this machine cannot set the case up";
    EXPECT_EQ(report.keptBefore, 1);
    EXPECT_EQ(report.keepsAfter, 0);
    EXPECT_EQ(report.readsBack, 1);
    EXPECT_EQ(report.oldValueReads, 1);
    EXPECT_EQ(report.fileKeepsOld, 1);
    EXPECT_EQ(report.cameBack, 1);
    EXPECT_EQ(report.fileTakesNew, 1);
    EXPECT_EQ(report.fileKeepsBoth, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedDuringPlay,
    ::testing::Values(
        RefusalDuringPlay{"DiskFills", true,
                          [](const std::string& data) {
                              fillUp(data);
                              return true;
                          },
                          [](const std::string& data) {
                              fs::remove(data + "/filler");
                              fs::remove(data + "/filler-tail");
                          }},
        // A second program holds the write lock (it writes, or forgot to
        // commit): each write waits about a frame, then goes into memory.
        RefusalDuringPlay{"WriteLockTaken", false,
                          [](const std::string& data) { return holdWriteLock(data, false); },
                          [](const std::string&) { releaseWriteLock(); }}),
    [](const ::testing::TestParamInfo<RefusalDuringPlay>& info) { return std::string(info.param.name); });

}  // namespace
