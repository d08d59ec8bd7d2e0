#pragma once
// The one game thread and the host's other threads. The game runs on the
// thread that delivered the drawing surface; nothing in the game is locked,
// so work that a host hands in on another thread (an event from a billing
// thread, a setting written after a post, a touch from the UI thread) must
// not run beside a frame. Two ways in:
//
// - post(): queued, run by the game thread at the start of its next frame;
// - runExclusive(): run at once on the calling thread while the game thread
//   is outside every entry point (it waits for the current frame to end).
//
// Every game-thread entry point holds a Scope for as long as it runs.
#include <chrono>
#include <cstddef>
#include <functional>

class GameThreadGate {
public:
    // The calling thread becomes the game thread.
    static void claim();
    static bool hasGameThread();
    static bool onGameThread();

    // Held by the game thread around every entry point; nests.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Runs `work` here once no entry point is running, waiting at most
    // `timeout`. False (and `work` not run) when the gate stayed shut.
    static bool runExclusive(const std::function<void()>& work, std::chrono::milliseconds timeout);

    // Queues `work` for the game thread's next frame (any thread).
    static void post(std::function<void()> work);
    // Runs what was queued, in order (game thread, inside a Scope). A failing
    // item is logged and the others still run.
    static void runPosted();
    static std::size_t postedCount();

    // No game thread, nothing queued (tests).
    static void reset();
};
