/*
 * Checks how work from other threads reaches the game thread. One thread claims the gate; posted
 * work waits in a queue until runPosted, while exclusive work waits for the running Scope to end
 * or gives up after its time limit.
 */
#include "bridge/GameThreadGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;

class GameThreadGateTest : public ::testing::Test {
protected:
    // The gate's state is static, so a claim or queued work would otherwise carry over into the
    // next test.
    void SetUp() override { GameThreadGate::reset(); }
    void TearDown() override { GameThreadGate::reset(); }
};

TEST_F(GameThreadGateTest, TheClaimingThreadIsTheGameThread) {
    EXPECT_FALSE(GameThreadGate::onGameThread());
    GameThreadGate::claim();
    EXPECT_TRUE(GameThreadGate::onGameThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = GameThreadGate::onGameThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST_F(GameThreadGateTest, PostedWorkRunsInOrderAndOneFailureStopsNoOther) {
    std::vector<std::string> ran;
    // Joining this thread before the checks fixes the order of the posts and shows that posting
    // alone runs nothing.
    std::thread host([&] {
        GameThreadGate::post([&] { ran.push_back("first"); });
        GameThreadGate::post([] { throw std::runtime_error("broken event"); });
        GameThreadGate::post([&] { ran.push_back("third"); });
    });
    host.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(GameThreadGate::postedCount(), 3u);

    engine::LogCapture log;
    GameThreadGate::runPosted();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(log.contains("broken event"));
    EXPECT_EQ(GameThreadGate::postedCount(), 0u);
}

TEST_F(GameThreadGateTest, ExclusiveWorkWaitsForTheRunningEntryPoint) {
    GameThreadGate::claim();
    std::atomic<bool> ran{false};
    std::atomic<bool> asking{false};
    std::atomic<bool> insideFrame{true};
    bool ranInsideFrame = false;
    bool gotIn = false;
    std::thread host;
    {
        GameThreadGate::Scope frame;
        // Inside a scope the game thread itself gets in at once.
        EXPECT_TRUE(GameThreadGate::runExclusive([] {}, 0ms));
        // Starts as true, so the false can only come from the call giving up after 20 ms.
        bool shortWait = true;
        std::thread([&] { shortWait = GameThreadGate::runExclusive([&] { ran = true; }, 20ms); }).join();
        EXPECT_FALSE(shortWait);
        // A host that asks while the frame runs gets in only once it has ended.
        host = std::thread([&] {
            // Set before the call, so it only tells that the host is about to ask. The work
            // therefore also records insideFrame, which reveals an entry that comes after the
            // check below.
            asking = true;
            gotIn = GameThreadGate::runExclusive([&] { ranInsideFrame = insideFrame.load(); ran = true; }, 10s);
        });
        EXPECT_TRUE(testsupport::waitUntil([&] { return asking.load(); }));
        EXPECT_FALSE(ran) << "ran while an entry point was running";
        // Cleared before the scope ends, because the host may get in the moment it does.
        insideFrame = false;
    }
    host.join();
    EXPECT_TRUE(gotIn);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ranInsideFrame) << "ran while an entry point was running";
}

}  // namespace
