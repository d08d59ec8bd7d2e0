/*
 * Keeps observers in one list in order of registration and calls those whose name matches a posted
 * one.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter center;
    return center;
}

int NotificationCenter::addObserver(const std::string& name, std::function<void()> callback) {
    observers_.push_back({nextId_, name, std::move(callback)});
    return nextId_++;
}

// An unknown id removes nothing. During a post the observer may still be called once more, from
// the copy.
void NotificationCenter::removeObserver(int id) {
    std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::post(const std::string& name) {
    // A copy: a callback may add or remove observers.
    std::vector<Observer> called;
    for (const Observer& o : observers_)
        if (o.name == name) called.push_back(o);
    for (const Observer& o : called) o.callback();
}

// nextId_ keeps counting, so an id from before the reset cannot remove a later observer.
void NotificationCenter::reset() { instance().observers_.clear(); }

}  // namespace engine
