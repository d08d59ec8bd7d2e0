#pragma once
// Waiting for what another thread does: the condition is polled until it
// holds or a generous deadline has passed. A working run waits only as long
// as the thing takes; a fault fails the wait instead of slipping past a
// fixed sleep.
#include <chrono>
#include <thread>

namespace testsupport {

template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
