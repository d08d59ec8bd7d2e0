#pragma once
// Targeted touch dispatch. Handlers are asked in priority order (lower
// first; among equal priorities the one registered last first). A handler
// that claims a touch and swallows stops the search; one that claims and
// does not swallow lets later handlers see the begin too.
//
// Registering or removing during a dispatch takes effect for the next
// touch event; a handler removed meanwhile is not called again. A handler
// that is an engine object is held while registered.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"

namespace engine {

class TouchDispatcher {
public:
    static constexpr int kDefaultButtonPriority = -128;

    ~TouchDispatcher();

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;
    int delegateCount() const;

    // The registered handlers in the order a touch asks them.
    struct Entry {
        TouchDelegate* delegate = nullptr;
        int priority = 0;
        bool swallows = false;
    };
    std::vector<Entry> handlersInOrder() const;

    // Moves the claim of a touch that is down from one handler to another
    // (registered) one, which gets its moves and end from then on. False,
    // changing nothing, when `from` does not hold the touch or `to` is not
    // registered.
    bool handOver(int id, TouchDelegate* from, TouchDelegate* to);

    // Host input, window pixels with the origin at the top left.
    void touchBegan(int id, Vec2 pixel);
    void touchMoved(int id, Vec2 pixel);
    void touchEnded(int id, Vec2 pixel);
    void touchCancelled(int id, Vec2 pixel);
    // Ends every touch still down (the app going to the background).
    void cancelAllTouches();

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    struct Handler {
        TouchDelegate* delegate = nullptr;
        class Ref* object = nullptr;  // held while registered, when the delegate is one
        int priority = 0;
        bool swallows = false;
        std::uint64_t order = 0;  // registration order
        bool removed = false;
        std::vector<int> claimed;  // ids of the touches it claimed
    };
    enum class Phase { Moved, Ended, Cancelled };

    void dispatchFollowUp(int id, Vec2 pixel, Phase phase);
    void sortHandlers();
    void releaseRemoved();

    std::vector<std::shared_ptr<Handler>> handlers_;
    std::map<int, Touch> touches_;
    std::uint64_t nextOrder_ = 0;
    bool enabled_ = true;
    int dispatching_ = 0;
};

}  // namespace engine
