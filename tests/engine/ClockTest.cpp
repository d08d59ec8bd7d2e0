/*
 * Checks the engine clock's random numbers, its frozen and real time, and its limits.
 * Clock::instance() is one object shared by the tests, so each ends with reset() to keep its seed,
 * time or offset from reaching the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Clock.h"

using engine::Clock;

TEST(ClockTest, RandomSequenceMatchesTheCLibraryGenerator) {
    Clock& clock = Clock::instance();
    for (long seed : {0L, 1L, 1700000000L, -5L, 0x7FFFFFFFL}) {
        clock.srand48(seed);
        ::srand48(seed);
        // Both generators draw in lockstep, so one extra draw on either side would also show.
        for (int i = 0; i < 50; ++i) ASSERT_EQ(clock.lrand48(), ::lrand48()) << "seed " << seed << " draw " << i;
    }
    clock.reset();
}

TEST(ClockTest, FixedClockAdvancesAndRealClockTakesAnOffset) {
    Clock& clock = Clock::instance();
    clock.setFixed(1000);
    clock.advance(600);
    EXPECT_EQ(clock.now(), 1600);
    clock.useRealTime();
    std::time_t before = std::time(nullptr);
    clock.advance(3600);
    EXPECT_GE(clock.now(), before + 3600);
    // The system time is read before and after now(), so a second ticking over in between cannot
    // fail the test.
    EXPECT_LE(clock.now(), std::time(nullptr) + 3600);
    clock.reset();
}

TEST(ClockTest, AFrozenClockStepsASecondEverySixtyFrames) {
    Clock& clock = Clock::instance();
    clock.setFixed(1000);
    for (int frame = 0; frame < 59; ++frame) clock.stepFrame();
    EXPECT_EQ(clock.now(), 1000);
    clock.stepFrame();
    EXPECT_EQ(clock.now(), 1001);
    // Ten more seconds of sixty frames: 1001 + 10 = 1011.
    for (int frame = 0; frame < 600; ++frame) clock.stepFrame();
    EXPECT_EQ(clock.now(), 1011);
    clock.reset();
}

// A step of almost 2^63 seconds either way stops at the clock's ends instead
// of wrapping around (a script's `clock +9223372036854775807`).
TEST(ClockTest, StepsPastEitherEndStopThere) {
    Clock& clock = Clock::instance();
    for (bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "frozen" : "real time");
        fixed ? clock.setFixed(1700000000) : clock.useRealTime();
        clock.advance(INT64_MAX);
        EXPECT_EQ(clock.now(), Clock::kLatest);
        clock.advance(INT64_MAX);
        EXPECT_EQ(clock.now(), Clock::kLatest);
        clock.advance(INT64_MIN);
        EXPECT_EQ(clock.now(), 0);
        // The overshoot is not remembered: from the end at 0, sixty seconds give 60.
        clock.advance(60);
        EXPECT_EQ(clock.now(), 60);
    }
    clock.reset();
}
