// A write that has returned survives the process being killed: a child writes
// and reports each finished write through a pipe; the parent kills it at a
// random moment and checks every reported write in the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "TempDirectory.h"
#include "backends/sqlite/SqliteSettingsStore.h"

namespace {

using engine::SqliteSettingsStore;

constexpr int kRounds = 50;
constexpr int kListKeys = 40;

std::string roundKey(int round) { return "SAVED_KEY_ROUND" + std::to_string(round); }
std::string listKey(std::int32_t step) { return "SAVED_KEY_LIST" + std::to_string(step % kListKeys); }
std::string listText(std::int32_t step) { return std::to_string(step) + "@" + std::string(150, 'x') + "@"; }

void report(int fd, std::int32_t step) {
    if (write(fd, &step, sizeof step) != sizeof step) _exit(3);
}

// The child: the round's own key once, then an endless run of steps, each a
// few writes of the kinds the game makes (integer, short text, long list).
[[noreturn]] void writeUntilKilled(const std::string& dir, int round, int reportFd) {
    SqliteSettingsStore store(dir);
    if (!store.isDurable()) _exit(2);
    store.setInt(roundKey(round), round);
    report(reportFd, 0);
    for (std::int32_t step = 1;; ++step) {
        store.setInt("SAVED_KEY_STEP", step);
        store.setString("SAVED_KEY_STEP_TEXT", std::to_string(step));
        store.setString(listKey(step), listText(step));
        report(reportFd, step);
        // Short pauses, as between the game's frames, let the store's background
        // checkpoint and log restart run, so some kills land in the middle of them.
        if (step % 250 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
}

TEST(SqliteSettingsStoreDurability, EveryReturnedWriteSurvivesSigkill) {
    velune_test::TempDirectory dir;
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> stepsBeforeKill(0, 1500);

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeUntilKilled(dir.path(), round, pipeFds[1]);
        }
        close(pipeFds[1]);

        const int killAt = stepsBeforeKill(random);
        std::int32_t reported = -1;
        std::int32_t step = 0;
        while (reported < killAt && read(pipeFds[0], &step, sizeof step) == sizeof step) reported = step;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;
        // Whatever the child reported before it died was written before it reported it.
        while (read(pipeFds[0], &step, sizeof step) == sizeof step) reported = step;
        close(pipeFds[0]);
        ASSERT_GE(reported, 0) << "the child never reported a write";

        SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.isDurable());
        for (int earlier = 0; earlier <= round; ++earlier)
            ASSERT_EQ(store.getInt(roundKey(earlier), -1), earlier) << "round key " << earlier << " lost";
        if (reported == 0) continue;
        std::int64_t storedStep = store.getInt("SAVED_KEY_STEP", -1);
        EXPECT_GE(storedStep, reported);
        EXPECT_GE(std::stoll(store.getString("SAVED_KEY_STEP_TEXT", "-1")), reported);
        // The list key of the last reported step holds that step or a later one of the same key.
        std::string list = store.getString(listKey(reported), "");
        ASSERT_FALSE(list.empty());
        std::int64_t listStep = std::stoll(list.substr(0, list.find('@')));
        EXPECT_GE(listStep, reported);
        EXPECT_EQ(listStep % kListKeys, reported % kListKeys);
        EXPECT_EQ(list, listText(static_cast<std::int32_t>(listStep)));
    }
}

bool holdsDamagedCopy(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("settings.sqlite3.damaged-", 0) == 0) return true;
    return false;
}

// The write-ahead log lost with the kill (a damaged card, a careless copy):
// the save keeps what the background checkpoint folded in, about a second
// after each write, instead of reverting the whole session. The child plays
// like the game, a write every few frames; each round is a fresh install,
// whose every row would otherwise live only in the log.
//
// A kill in the middle of a fold leaves the main file half written, and only
// the log could finish it: losing the log then too is damage, which the
// store moves aside (tested with the other kinds of damage). Such a round
// says nothing about the cost of a lost log after a fold, so it is played
// again, a bounded number of times.
TEST(SqliteSettingsStoreDurability, ALostLogCostsAboutASecondOfPlay) {
    using Clock = std::chrono::steady_clock;
    constexpr int kLostLogRounds = 4;
    constexpr int kMostRounds = 12;
    constexpr auto kWriteGap = std::chrono::milliseconds(30);
    std::mt19937 random(77);
    std::uniform_int_distribution<int> sessionMs(1500, 3000);
    double worstLossSeconds = 0;

    int measured = 0;
    for (int round = 0; measured < kLostLogRounds; ++round) {
        ASSERT_LT(round, kMostRounds) << "almost every kill fell inside a fold";
        SCOPED_TRACE("round " + std::to_string(round));
        velune_test::TempDirectory dir;
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SqliteSettingsStore store(dir.path());
            if (!store.isDurable()) _exit(2);
            for (std::int32_t step = 1;; ++step) {
                store.setInt("SAVED_KEY_STEP", step);
                report(pipeFds[1], step);
                std::this_thread::sleep_for(kWriteGap);
            }
        }
        close(pipeFds[1]);
        std::vector<Clock::time_point> reportedAt{Clock::now()};  // index = step
        const auto killAt = Clock::now() + std::chrono::milliseconds(sessionMs(random));
        std::int32_t step = 0;
        while (Clock::now() < killAt && read(pipeFds[0], &step, sizeof step) == sizeof step)
            reportedAt.push_back(Clock::now());
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(pipeFds[0]);

        std::filesystem::remove(dir.file("settings.sqlite3-wal"));
        std::filesystem::remove(dir.file("settings.sqlite3-shm"));
        SqliteSettingsStore store(dir.path());
        if (holdsDamagedCopy(dir.path())) continue;  // killed inside a fold
        ++measured;
        const std::int64_t kept = store.getInt("SAVED_KEY_STEP", 0);
        const std::int64_t last = static_cast<std::int64_t>(reportedAt.size()) - 1;
        ASSERT_GT(kept, 0) << "the whole session of " << last << " writes was lost with the log";
        ASSERT_LE(kept, last);
        const double loss =
            std::chrono::duration<double>(reportedAt[static_cast<std::size_t>(last)] -
                                          reportedAt[static_cast<std::size_t>(kept)])
                .count();
        worstLossSeconds = std::max(worstLossSeconds, loss);
        EXPECT_LT(loss, 3.0) << "kept step " << kept << " of " << last;
    }
    RecordProperty("worst_lost_seconds", std::to_string(worstLossSeconds));
    std::cout << "a lost log cost at most " << worstLossSeconds << " s of play\n";
}

}  // namespace
