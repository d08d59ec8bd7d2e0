/*
 * Keeps one sorted list of shared entries, updates before timers, and runs through it on each call
 * of update(). Scheduling first cancels the entry it replaces, then inserts a new one, so a
 * replacement starts with no elapsed time and a new arrival number. Removal marks an entry; marked
 * entries leave the list at once outside a frame, or at the end of the frame while update() runs.
 * The frame's copy shares the entry objects, so a mark set by one callback is seen by the rest of
 * the loop.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
void Scheduler::insert(std::shared_ptr<Entry> entry) {
    // The new entry has the highest sequence, so it lands behind its equals: with updates of
    // priority 0 and 5 listed, another of priority 0 goes between them, and a timer goes to the
    // very end.
    entry->sequence = nextSequence_++;
    // Updates come before timers; updates sort by priority, all else by arrival.
    auto before = [](const std::shared_ptr<Entry>& a, const Entry& b) {
        if (a->isUpdate != b.isUpdate) return a->isUpdate;
        if (a->isUpdate && a->priority != b.priority) return a->priority < b.priority;
        return a->sequence < b.sequence;
    };
    auto it = std::lower_bound(entries_.begin(), entries_.end(), *entry,
                               [&](const std::shared_ptr<Entry>& a, const Entry& b) { return before(a, b); });
    entries_.insert(it, std::move(entry));
}

void Scheduler::scheduleUpdate(Ref* target, Node* node, int priority, Callback callback) {
    unscheduleUpdate(target);
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->node = node;
    e->isUpdate = true;
    e->priority = priority;
    e->callback = std::move(callback);
    insert(std::move(e));
}

void Scheduler::unscheduleUpdate(const Ref* target) {
    for (auto& e : entries_) {
        if (e->target == target && e->isUpdate && !e->cancelled) {
            e->cancelled = true;
            hasCancelled_ = true;
        }
    }
    if (!updating_) purgeCancelled();
}

void Scheduler::schedule(Ref* target, Node* node, const std::string& key, float interval, bool repeatOnce,
                         Callback callback) {
    unschedule(target, key);
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->node = node;
    e->key = key;
    // A negative interval becomes 0, which means a call in each frame unless the timer is
    // one-shot.
    e->interval = std::max(0.0f, interval);
    e->once = repeatOnce;
    e->callback = std::move(callback);
    insert(std::move(e));
}

void Scheduler::unschedule(const Ref* target, const std::string& key) {
    for (auto& e : entries_) {
        if (e->target == target && !e->isUpdate && e->key == key && !e->cancelled) {
            e->cancelled = true;
            hasCancelled_ = true;
        }
    }
    if (!updating_) purgeCancelled();
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    for (auto& e : entries_)
        if (e->target == target && !e->isUpdate && e->key == key && !e->cancelled) return true;
    return false;
}

void Scheduler::unscheduleAll(const Ref* target) {
    for (auto& e : entries_) {
        if (e->target == target && !e->cancelled) {
            e->cancelled = true;
            hasCancelled_ = true;
        }
    }
    if (!updating_) purgeCancelled();
}

void Scheduler::unscheduleEverything() {
    for (auto& e : entries_) e->cancelled = true;
    hasCancelled_ = true;
    if (!updating_) purgeCancelled();
}

void Scheduler::purgeCancelled() {
    if (!hasCancelled_) return;
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->cancelled; });
    hasCancelled_ = false;
}

void Scheduler::update(float dt) {
    // Work on a copy, so that callbacks may add and remove entries freely.
    snapshot_ = entries_;
    updating_ = true;
    for (auto& e : snapshot_) {
        if (e->cancelled) continue;
        // No time adds up while the node is not running: its timer resumes where it stood instead
        // of catching up.
        if (e->node && !e->node->isRunning()) continue;
        if (e->isUpdate) {
            RefPtr<Ref> hold(e->target);
            e->callback(dt);
            continue;
        }
        e->elapsed += dt;
        // A small tolerance keeps 1/60 steps from missing their frame by rounding.
        if (e->elapsed + 1e-6 < e->interval) continue;
        if (e->once || e->interval <= 0) {
            float elapsed = static_cast<float>(e->elapsed);
            e->elapsed = 0;
            if (e->once) {
                // Marked before the call, so isScheduled() already answers false for this entry
                // inside the callback.
                e->cancelled = true;
                hasCancelled_ = true;
            }
            RefPtr<Ref> hold(e->target);
            auto callback = e->callback;  // the entry may be replaced inside the call
            callback(elapsed);
            continue;
        }
        // A repeating timer keeps the time over its period for the next call and
        // catches up on missed calls, at most kMaxTimerCallsPerFrame in one frame;
        // the backlog of a longer stall is dropped (the phase is kept).
        RefPtr<Ref> hold(e->target);
        auto callback = e->callback;
        int calls = 0;
        // With interval 0.5 and 1.2 elapsed this calls twice and leaves 0.2. The conditions are
        // tested before each call, since the callback may cancel its own timer or stop its node.
        while (e->elapsed + 1e-6 >= e->interval && !e->cancelled && calls < kMaxTimerCallsPerFrame &&
               (!e->node || e->node->isRunning())) {
            e->elapsed -= e->interval;
            ++calls;
            callback(e->interval);
        }
        // After a stall of 70.2 with interval 0.5, the 120 calls use up 60; of the remaining 10.2
        // only 0.2 is kept.
        if (calls == kMaxTimerCallsPerFrame && e->elapsed >= e->interval)
            e->elapsed = std::fmod(e->elapsed, static_cast<double>(e->interval));
    }
    updating_ = false;
    snapshot_.clear();
    purgeCancelled();
}

}  // namespace engine
