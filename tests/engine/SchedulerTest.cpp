#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class SchedulerTest : public testsupport::EngineFixture {};

class Updater : public Node {
public:
    static RefPtr<Updater> make(std::vector<std::string>* log, std::string name) {
        RefPtr<Updater> u(new Updater());
        u->log_ = log;
        u->setName(std::move(name));
        return u;
    }
    void update(float) override { log_->push_back(getName()); }

private:
    std::vector<std::string>* log_;
};
}  // namespace

TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimersInRegistrationOrder) {
    Scene* scene = runScene();
    std::vector<std::string> log;
    auto late = Updater::make(&log, "late"), early = Updater::make(&log, "early"), mid = Updater::make(&log, "mid");
    for (auto* n : {late.get(), early.get(), mid.get()}) scene->addChild(n);
    scene->schedule([&](float) { log.push_back("timer1"); }, 0, "t1");
    late->scheduleUpdate(5);
    mid->scheduleUpdate(0);
    scene->schedule([&](float) { log.push_back("timer2"); }, 0, "t2");
    early->scheduleUpdate(-3);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "mid", "late", "timer1", "timer2"}));
}

TEST_F(SchedulerTest, OneShotFiresOnceAtItsFrameAndOnlyWhileRunning) {
    Scene* scene = runScene();
    int fired = 0;
    std::uint64_t at = 0;
    scene->scheduleOnce([&](float) { ++fired; at = director().frameCount(); }, 0.5f, "once");
    frames(29);
    EXPECT_EQ(fired, 0);
    frames(1);  // 30 frames of 1/60 s = 0.5 s
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(at, 30u);
    frames(60);
    EXPECT_EQ(fired, 1);

    // A node outside the running scene waits.
    auto off = Node::create();
    int offCalls = 0;
    off->schedule([&](float) { ++offCalls; }, 0, "tick");
    frames(5);
    EXPECT_EQ(offCalls, 0);
    scene->addChild(off);
    frames(2);
    EXPECT_EQ(offCalls, 2);
}

TEST_F(SchedulerTest, CallbacksMayAddAndRemoveEntriesDuringTheFrame) {
    Scene* scene = runScene();
    auto a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    std::vector<std::string> log;
    a->schedule([&](float) {
        log.push_back("a");
        b->removeFromParent();  // b's timer must not run in this frame any more
        scene->schedule([&](float) { log.push_back("added"); }, 0, "added");
    }, 0, "a");
    b->schedule([&](float) { log.push_back("b"); }, 0, "b");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    log.clear();
    a->unschedule("a");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
    // Rescheduling a key replaces it.
    scene->schedule([&](float) { log.push_back("replaced"); }, 0, "added");
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"replaced"}));
}

// Frame steps that do not divide the period: the time over the period carries
// to the next call, and a long frame makes up the calls it missed.
TEST_F(SchedulerTest, RepeatingTimersKeepTimeWhateverTheFrameStep) {
    struct Case {
        float interval;
        float step;
        int frames;
        int expectedCalls;
    };
    const Case cases[] = {
        {0.25f, 0.1f, 30, 12},        // 3 s at 10 frames a second
        {0.01f, 0.2f, 5, 100},        // 1 s at 5 frames a second: 20 calls a frame
        {0.3f, 1.0f / 60, 180, 10},   // 3 s at 60 frames a second
        {0.07f, 1.0f / 60, 420, 100}, // 7 s
    };
    for (const Case& c : cases) {
        Scene* scene = runScene();
        int calls = 0;
        float passed = 0;
        scene->schedule([&](float dt) { ++calls; passed += dt; }, c.interval, "tick");
        for (int i = 0; i < c.frames; ++i) director().stepWithDelta(c.step);
        EXPECT_EQ(calls, c.expectedCalls) << c.interval << " s timer, " << c.step << " s frames";
        EXPECT_NEAR(passed, c.interval * float(c.expectedCalls), 1e-3f) << "each call is passed the period";
    }
}

TEST_F(SchedulerTest, ALongStallMakesUpAtMostTheBoundedNumberOfCalls) {
    Scene* scene = runScene();
    int calls = 0;
    scene->schedule([&](float) { ++calls; }, 0.01f, "tick");
    director().stepWithDelta(5.0f);  // 500 periods
    EXPECT_EQ(calls, Scheduler::kMaxTimerCallsPerFrame);
    calls = 0;
    director().stepWithDelta(0.01f);
    EXPECT_EQ(calls, 1) << "the rest of the stall's backlog is dropped";

    // A timer unscheduled by its own call stops catching up at once.
    int selfStopping = 0;
    scene->schedule([&](float) { if (++selfStopping == 3) scene->unschedule("stop"); }, 0.01f, "stop");
    director().stepWithDelta(1.0f);
    EXPECT_EQ(selfStopping, 3);
}
