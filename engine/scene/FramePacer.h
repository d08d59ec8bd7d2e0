#pragma once
// Keeps the game at one step per frame interval of measured time, whatever
// rate the host calls at: a 120 Hz display calls twice per step, a 30 Hz one
// gets two steps a call. The game counts frames (cool-downs, animations), so
// its pace must not follow the display's.
//
// The time over a step carries to the next call. A step runs when the carried
// time is within an eighth of the interval of a full step, so a 60 Hz host
// whose calls jitter around the interval still gets one step a call (the
// early part is paid back by the next call). After a stall at most
// kMaxCatchUpSteps run and the rest of the stall is dropped. The first call
// (and the first after restart()) runs one step.
#include <optional>

namespace engine {

class FramePacer {
public:
    static constexpr int kMaxCatchUpSteps = 4;

    explicit FramePacer(double stepSeconds = 1.0 / 60);
    void setStepSeconds(double seconds);
    double stepSeconds() const { return step_; }

    // Steps due at `nowSeconds` (any monotonic clock, in seconds).
    int stepsDue(double nowSeconds);
    // The next call counts from itself (after a pause, nothing to make up).
    void restart();

    // A monotonic clock for callers that have none of their own.
    static double monotonicSeconds();

private:
    double step_;
    double carried_ = 0;
    std::optional<double> last_;
};

}  // namespace engine
