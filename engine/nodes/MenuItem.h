#pragma once
// A button of a Menu: enabled switch, selected (pressed) state, and the
// call-back run when it is activated (the game's target/selector pair). The
// item's touch area is its content rectangle. Anchor (0.5, 0.5), counting.
#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    static RefPtr<MenuItem> create(Callback callback = {});

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the call-back with the item as sender, when enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Whether a point in world space lies on the item.
    bool containsWorldPoint(Vec2 world) const;

protected:
    MenuItem() = default;
    bool init() override;

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
