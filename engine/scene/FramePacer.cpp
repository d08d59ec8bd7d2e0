/*
 * Banks the time between calls and spends it in whole steps; an early step leaves the bank
 * slightly negative.
 */
#include "engine/scene/FramePacer.h"

#include <algorithm>
#include <chrono>

namespace engine {

FramePacer::FramePacer(double stepSeconds) { setStepSeconds(stepSeconds); }

void FramePacer::setStepSeconds(double seconds) { step_ = seconds > 0 ? seconds : 1.0 / 60; }

int FramePacer::stepsDue(double nowSeconds) {
    if (!last_) {
        last_ = nowSeconds;
        // restart() clears only last_, so older carried time is dropped here.
        carried_ = 0;
        return 1;
    }
    // A clock that goes back counts as no time.
    carried_ += std::max(0.0, nowSeconds - *last_);
    last_ = nowSeconds;
    const double early = step_ / 8;
    int steps = 0;
    // With a 16 ms step, early is 2 ms: 15 ms gives one step and carries -1 ms.
    while (carried_ + early >= step_ && steps < kMaxCatchUpSteps) {
        carried_ -= step_;
        ++steps;
    }
    if (carried_ + early >= step_) carried_ = 0;  // a stall: the rest is dropped
    return steps;
}

void FramePacer::restart() { last_.reset(); }

double FramePacer::monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
