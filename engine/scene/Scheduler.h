#pragma once
// Per-frame callbacks and timers. Every entry belongs to a target object;
// entries of a node run only while the node is in the running scene.
//
// Order within a frame: update callbacks by priority (lower first, equal in
// registration order), then timers in registration order. Entries added
// during a frame first run in the next one; entries removed during a frame
// (including the running one, or all entries of a node that removes itself)
// do not run again. The target is held for the length of its callback.
//
// A repeating timer keeps time: the part of a frame beyond its period counts
// towards the next call, and a frame longer than the period makes up the
// missed calls (each is passed the period), at most kMaxTimerCallsPerFrame in
// one frame. A timer of interval 0 runs once a frame with the frame's delta.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;
class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr int kMaxTimerCallsPerFrame = 120;

    // Per-frame update of a target; replaces an earlier one of the same target.
    void scheduleUpdate(Ref* target, Node* node, int priority, Callback callback);
    void unscheduleUpdate(const Ref* target);
    // A named timer; `repeatOnce` makes it a one-shot call after `interval`.
    // A key already scheduled for the target is replaced.
    void schedule(Ref* target, Node* node, const std::string& key, float interval, bool repeatOnce,
                  Callback callback);
    void unschedule(const Ref* target, const std::string& key);
    bool isScheduled(const Ref* target, const std::string& key) const;
    void unscheduleAll(const Ref* target);
    void unscheduleEverything();

    void update(float dt);
    size_t entryCount() const { return entries_.size(); }

private:
    struct Entry {
        Ref* target = nullptr;
        Node* node = nullptr;  // set when the target is a node: runs only while it runs
        std::string key;       // empty for the update callback
        bool isUpdate = false;
        int priority = 0;
        float interval = 0;
        bool once = false;
        double elapsed = 0;
        bool cancelled = false;
        std::uint64_t sequence = 0;
        Callback callback;
    };
    void insert(std::shared_ptr<Entry> entry);
    void purgeCancelled();

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> snapshot_;
    std::uint64_t nextSequence_ = 0;
    bool hasCancelled_ = false;
    bool updating_ = false;
};

}  // namespace engine
