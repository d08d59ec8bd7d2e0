/*
 * Supplies the time, either real time plus an offset or a frozen value that moves only when told
 * to, and a repeatable random sequence whose state is separate from the time.
 */
#include "engine/base/Clock.h"

#include <algorithm>

namespace engine {
namespace {
constexpr std::uint64_t kMask48 = (1ULL << 48) - 1;
constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kIncrement = 0xB;
}  // namespace

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

std::time_t Clock::now() const {
    if (fixed_) return fixedTime_;
    return std::time(nullptr) + static_cast<std::time_t>(offset_);
}

void Clock::setFixed(std::time_t t) {
    fixed_ = true;
    fixedTime_ = t;
    framesIntoSecond_ = 0;
}

void Clock::useRealTime() {
    fixed_ = false;
    offset_ = 0;
}

void Clock::advance(std::int64_t seconds) {
    const std::int64_t current = static_cast<std::int64_t>(now());
    // Both bounds are relative to the current time: at 100, a step of -500 becomes -100 and lands
    // on 0. The inner min keeps the upper bound from going negative when the clock was set past
    // kLatest.
    seconds = std::clamp(seconds, -current, kLatest - std::min(current, kLatest));
    if (fixed_)
        fixedTime_ += static_cast<std::time_t>(seconds);
    else
        offset_ += seconds;
}

void Clock::stepFrame() {
    if (!fixed_ || ++framesIntoSecond_ < kFramesPerSecond) return;
    framesIntoSecond_ = 0;
    advance(1);
}

void Clock::srand48(long seed) {
    state_ = ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 16) | 0x330EULL) & kMask48;
}

long Clock::lrand48() {
    // Unsigned wrap-around in the product is harmless, as the mask keeps only the low 48 bits.
    state_ = (kMultiplier * state_ + kIncrement) & kMask48;
    return static_cast<long>(state_ >> 17);
}

void Clock::reset() {
    fixed_ = false;
    fixedTime_ = 0;
    framesIntoSecond_ = 0;
    offset_ = 0;
    state_ = 0x1234ABCD330EULL;
}

}  // namespace engine
