/*
 * Keeps work from other threads out of a running entry point, using one process-wide state with
 * separate locks for entry, for the queue and for the game thread's identity. Scope and
 * runExclusive() compete for the entry lock, while posted work waits in the queue until
 * runPosted() takes it. runPosted() does not take the entry lock itself, so its caller must
 * already hold a Scope.
 */
#include "bridge/GameThreadGate.h"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"

namespace {

struct GateState {
    // Recursive, so a Scope inside a Scope on the same thread does not deadlock; timed, so
    // runExclusive() can give up.
    std::recursive_timed_mutex entry;  // held by a running entry point
    std::mutex queueLock;
    std::deque<std::function<void()>> queue;
    std::mutex threadLock;
    std::thread::id gameThread;
    bool hasGameThread = false;
};

GateState& state() {
    static GateState s;
    return s;
}

}  // namespace

void GameThreadGate::claim() {
    auto& s = state();
    std::lock_guard lock(s.threadLock);
    s.gameThread = std::this_thread::get_id();
    s.hasGameThread = true;
}

bool GameThreadGate::hasGameThread() {
    auto& s = state();
    std::lock_guard lock(s.threadLock);
    return s.hasGameThread;
}

bool GameThreadGate::onGameThread() {
    auto& s = state();
    std::lock_guard lock(s.threadLock);
    return s.hasGameThread && s.gameThread == std::this_thread::get_id();
}

GameThreadGate::Scope::Scope() { state().entry.lock(); }

GameThreadGate::Scope::~Scope() { state().entry.unlock(); }

bool GameThreadGate::runExclusive(const std::function<void()>& work, std::chrono::milliseconds timeout) {
    auto& s = state();
    std::unique_lock lock(s.entry, std::defer_lock);
    if (!lock.try_lock_for(timeout)) return false;
    work();
    return true;
}

void GameThreadGate::post(std::function<void()> work) {
    auto& s = state();
    std::lock_guard lock(s.queueLock);
    s.queue.push_back(std::move(work));
}

void GameThreadGate::runPosted() {
    auto& s = state();
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(s.queueLock);
        // Swapping empties the queue under the lock and lets the items run without it. An item may
        // therefore post more work without deadlock; that work waits for the next call.
        due.swap(s.queue);
    }
    for (auto& work : due) {
        try {
            work();
        } catch (const std::exception& e) {
            engine::log("host work from another thread failed: %s", e.what());
        } catch (...) {
            engine::log("host work from another thread failed");
        }
    }
}

std::size_t GameThreadGate::postedCount() {
    auto& s = state();
    std::lock_guard lock(s.queueLock);
    return s.queue.size();
}

void GameThreadGate::reset() {
    auto& s = state();
    {
        std::lock_guard lock(s.queueLock);
        s.queue.clear();
    }
    std::lock_guard lock(s.threadLock);
    s.hasGameThread = false;
    s.gameThread = {};
}
