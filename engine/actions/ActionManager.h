#pragma once
// Runs the actions of all nodes once per frame. An entry holds its target
// and its action, so both live until the action ends or is stopped. Actions
// of a node that is not in the running scene wait.
#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int numberOfRunningActions(const Node* target) const;
    void removeAllActions();

    void update(float dt);
    size_t actionCount() const { return entries_.size(); }

private:
    struct Entry {
        RefPtr<Node> target;
        RefPtr<Action> action;
        bool removed = false;
    };
    void purge();

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> snapshot_;
    bool hasRemoved_ = false;
    bool updating_ = false;
};

}  // namespace engine
