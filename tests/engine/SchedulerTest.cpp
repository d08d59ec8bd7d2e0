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
