/*
 * Keeps a flat list of entries, each pairing an action with its target, and advances them in the
 * order they were added. Removal takes two steps: the remove methods and finished actions set a
 * flag, then purge() drops the flagged entries and releases what they hold. While update() is
 * looping, purge() has to wait, so an action may remove itself or others as it advances.
 */
#include "engine/actions/ActionManager.h"

#include <cassert>

#include "engine/scene/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target) {
    assert(action && target && "addAction needs an action and a target");
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->action = action;
    // The entry already holds a reference, so an action that arrives with a count of zero has an
    // owner during this call. It joins the list only afterwards.
    action->startWithTarget(target);
    entries_.push_back(std::move(e));
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_) {
        if (e->action.get() == action && !e->removed) {
            // Set before stop(), so a removal made from inside stop() skips this entry and does
            // not stop it twice.
            e->removed = true;
            e->action->stop();
            hasRemoved_ = true;
        }
    }
    if (!updating_) purge();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto& e : entries_) {
        if (e->target.get() == target && !e->removed) {
            e->removed = true;
            e->action->stop();
            hasRemoved_ = true;
        }
    }
    if (!updating_) purge();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto& e : entries_) {
        if (e->target.get() == target && !e->removed && e->action->getTag() == tag) {
            e->removed = true;
            e->action->stop();
            hasRemoved_ = true;
            break;
        }
    }
    if (!updating_) purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : entries_)
        if (e->target.get() == target && !e->removed && e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

int ActionManager::numberOfRunningActions(const Node* target) const {
    int n = 0;
    for (auto& e : entries_)
        if (e->target.get() == target && !e->removed) ++n;
    return n;
}

void ActionManager::removeAllActions() {
    for (auto& e : entries_) {
        if (!e->removed) e->action->stop();
        e->removed = true;
    }
    hasRemoved_ = true;
    if (!updating_) purge();
}

void ActionManager::purge() {
    if (!hasRemoved_) return;
    // Moving the dead entries out first: releasing a target may run a
    // destructor that stops further actions.
    std::vector<std::shared_ptr<Entry>> dead;
    std::vector<std::shared_ptr<Entry>> alive;
    alive.reserve(entries_.size());
    for (auto& e : entries_) (e->removed ? dead : alive).push_back(std::move(e));
    entries_ = std::move(alive);
    // List and flag are settled before dead is cleared, so a nested removal works on the new list.
    hasRemoved_ = false;
    dead.clear();
}

void ActionManager::update(float dt) {
    // The loop runs over a copy: an action added during the pass first advances in the next
    // update.
    snapshot_ = entries_;
    updating_ = true;
    for (auto& e : snapshot_) {
        if (e->removed || !e->target->isRunning()) continue;
        e->action->advance(dt);
        // A finished action is flagged without a call to stop(). advance() may already have
        // removed it, hence the second test.
        if (e->action->isDone() && !e->removed) {
            e->removed = true;
            hasRemoved_ = true;
        }
    }
    updating_ = false;
    snapshot_.clear();
    purge();
}

}  // namespace engine
