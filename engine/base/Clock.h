#pragma once
// The game's wall clock (whole seconds since 1970) and its 48-bit linear
// congruential random generator with the C library's srand48/lrand48 rules.
// Tests and scripts freeze, set and advance it; by default it follows real time.
// A headless run steps it with its frames (stepFrame), so a replay sees the
// same times whatever the machine's speed.
#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
public:
    static Clock& instance();

    // Seconds since 1970: real time plus the offset, or the frozen value.
    std::time_t now() const;
    // Freezes the clock at t (tests).
    void setFixed(std::time_t t);
    // Back to real time, with no offset.
    void useRealTime();
    // Moves the clock forward (or back) by seconds, frozen or not. The clock
    // stays within 0 .. kLatest (a step past either end stops there).
    void advance(std::int64_t seconds);
    // One frame of a frozen clock: a second passes every kFramesPerSecond calls.
    void stepFrame();
    static constexpr int kFramesPerSecond = 60;
    // About the year 5138: far past any date the game stores, far below
    // where seconds or milliseconds would overflow.
    static constexpr std::int64_t kLatest = 100'000'000'000;

    // srand48(seed): state = seed << 16 | 0x330E (only the low 32 bits of seed count).
    void srand48(long seed);
    // lrand48(): the next state's top 31 bits, 0 .. 2^31-1.
    long lrand48();
    std::uint64_t randomState() const { return state_; }

    // Back to the process start: real time, seed 0.
    void reset();

private:
    bool fixed_ = false;
    std::time_t fixedTime_ = 0;
    int framesIntoSecond_ = 0;
    std::int64_t offset_ = 0;
    std::uint64_t state_ = 0x1234ABCD330EULL;  // the C library's unseeded state
};

}  // namespace engine
