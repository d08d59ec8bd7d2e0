/*
 * Compares the shared Clock's random draws with the C library's and checks its fixed and real
 * time, resetting it after each test so no state leaks into the next.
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
    // Two bounds, because real time may tick between the calls.
    EXPECT_GE(clock.now(), before + 3600);
    EXPECT_LE(clock.now(), std::time(nullptr) + 3600);
    clock.reset();
}
