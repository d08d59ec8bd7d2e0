/*
 * Checks that game steps follow elapsed time, sixty a second, and not the number of host calls.
 * stepsDue() takes an absolute time in seconds and returns how many steps to run now; the pacer
 * remembers time between calls, so a case starts with a new pacer or restart(). The last test goes
 * through the director, where a running hostFrame() draws on each call but moves frames and timers
 * only by the steps due.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/FramePacer.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Steps the pacer gives over `seconds` of host calls every `callSeconds` (the first call at 0).
int stepsOver(FramePacer& pacer, double seconds, const std::vector<double>& callSeconds, double start = 0) {
    int steps = 0;
    double now = start;
    // The small tolerance keeps rounding in the summed times from letting in one call too many at
    // the end.
    for (size_t i = 0; now < start + seconds - 1e-9; ++i) {
        // Time moves on before the call, so the caller must already have made the one at `start`.
        now += callSeconds[i % callSeconds.size()];
        steps += pacer.stepsDue(now);
    }
    return steps;
}

// Keeps no count itself; the test reads the director's drawCount().
class CountingRenderer : public NullRenderer {
public:
    bool draws() const override { return true; }
};

// Named apart from the FramePacer suite because gtest does not allow TEST and TEST_F in one suite.
class FramePacerTest : public testsupport::EngineFixture {};

}  // namespace

TEST(FramePacer, StepsSixtyTimesASecondWhateverTheHostCallRate) {
    struct Case {
        const char* host;
        std::vector<double> callSeconds;
    };
    const Case cases[] = {
        {"30 Hz", {1.0 / 30}},
        {"60 Hz", {1.0 / 60}},
        {"90 Hz", {1.0 / 90}},
        {"120 Hz", {1.0 / 120}},
        {"144 Hz", {1.0 / 144}},
        {"60 Hz, jittering", {0.0150, 0.0183, 0.0160, 0.0174}},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        EXPECT_EQ(pacer.stepsDue(100.0), 1) << "the first call steps at once";
        // One step either way is allowed, as the last may fall just before or after the ten-second
        // edge.
        EXPECT_NEAR(stepsOver(pacer, 10.0, c.callSeconds, 100.0), 600, 1) << c.host;
    }
}

TEST(FramePacer, ASixtyHertzHostGetsOneStepEveryCallEvenWhenItJitters) {
    FramePacer pacer;
    pacer.stepsDue(0);
    double now = 0;
    // The shortest call, 15 ms, is 0.9 of an interval, and the four average 16.675 ms, just over
    // 1/60 s, so the early ones are made up for.
    const double calls[] = {0.0150, 0.0183, 0.0160, 0.0174};
    for (int i = 0; i < 240; ++i) {
        now += calls[i % 4];
        ASSERT_EQ(pacer.stepsDue(now), 1) << "call " << i;
    }
}

// A call up to an eighth of the interval early still steps; the time it took
// early is owed by the next call.
TEST(FramePacer, ACallSomewhatEarlyStepsAndOneTooEarlyWaits) {
    struct Case {
        double intervals;  // since the first call
        int steps;
    };
    // The edges lie at 0.875 and 1.875 intervals, so the cases sit closely on both sides of each.
    const Case cases[] = {{0.86, 0}, {0.89, 1}, {1.0, 1}, {1.5, 1}, {1.86, 1}, {1.89, 2}};
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.stepsDue(10.0);
        EXPECT_EQ(pacer.stepsDue(10.0 + c.intervals / 60), c.steps) << c.intervals << " intervals";
    }
    FramePacer pacer;
    pacer.stepsDue(10.0);
    EXPECT_EQ(pacer.stepsDue(10.0 + 0.9 / 60), 1);
    // One step of the 1.8 intervals is already taken, and the 0.8 left is under 0.875.
    EXPECT_EQ(pacer.stepsDue(10.0 + 1.8 / 60), 0) << "the early tenth is owed";
    EXPECT_EQ(pacer.stepsDue(10.0 + 2.0 / 60), 1);
}

TEST(FramePacer, AStallCatchesUpABoundedNumberOfStepsAndARestartNone) {
    FramePacer pacer;
    pacer.stepsDue(0);
    EXPECT_EQ(pacer.stepsDue(0.05), 3);  // three intervals late
    // Two seconds are 120 intervals, cut to the limit.
    EXPECT_EQ(pacer.stepsDue(2.05), FramePacer::kMaxCatchUpSteps);
    EXPECT_EQ(pacer.stepsDue(2.05 + 1.0 / 60), 1) << "the rest of the stall is dropped";
    EXPECT_EQ(pacer.stepsDue(1.0), 0) << "a clock going back is no time";
    EXPECT_EQ(pacer.stepsDue(1.0 + 1.0 / 60), 1) << "and leaves no time owed: the next interval steps";

    pacer.restart();
    // After restart() this counts as a first call: one step, not a catch-up over the long gap.
    EXPECT_EQ(pacer.stepsDue(500.0), 1);
}

TEST_F(FramePacerTest, TheDirectorDrawsEveryHostCallAndStepsByMeasuredTime) {
    director().setRenderer(std::make_unique<CountingRenderer>());
    Scene* scene = runScene();
    int timerCalls = 0;
    scene->schedule([&](float) { ++timerCalls; }, 0.5f, "half");
    // Starting values, so that only what the calls below add is compared.
    const std::uint64_t steps = director().frameCount(), draws = director().drawCount();
    for (int call = 0; call < 240; ++call) director().hostFrame(call / 120.0);  // 2 s at 120 Hz
    const std::uint64_t stepsRun = director().frameCount() - steps;
    EXPECT_NEAR(double(stepsRun), 120, 1);
    EXPECT_EQ(director().drawCount() - draws, 240u);
    // Half a second is 30 steps. Worked out from stepsRun, since 119 steps would fire the timer 3
    // times and 120 steps 4 times.
    EXPECT_EQ(timerCalls, int(stepsRun / 30)) << "timers see game time: 1/60 s a step";

    // Stopped (the app in the background): nothing runs, and the pause is not made up.
    director().stopAnimation();
    director().hostFrame(3.0);
    director().startAnimation();
    const std::uint64_t before = director().frameCount();
    director().hostFrame(60.0);
    // One step, as on a first call, though 57 seconds have passed since the call made while
    // stopped.
    EXPECT_EQ(director().frameCount() - before, 1u);
}
