/*
 * Offers a new touch to the handlers in priority order, records its id with those that claim it,
 * and sends later moves and the end only to handlers holding that id. Dispatch loops over a copy
 * of the list, so callbacks may register or remove delegates. Removal only sets a flag; the
 * handlers leave the list, and their delegates are released, once the outermost dispatch is over.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"

namespace engine {

Vec2 Touch::getLocation() const { return Director::instance().convertToGL(locationInView); }
Vec2 Touch::getPreviousLocation() const { return Director::instance().convertToGL(previousLocationInView); }
Vec2 Touch::getStartLocation() const { return Director::instance().convertToGL(startLocationInView); }

TouchDispatcher::~TouchDispatcher() { removeAllDelegates(); }

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate) return;
    for (auto& h : handlers_) {
        // A delegate keeps its first priority and swallow setting when added again. A registration
        // flagged as removed does not count, so a delegate can be removed and added anew within
        // one dispatch.
        if (h->delegate == delegate && !h->removed) return;  // already registered
    }
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    // Only delegates that are also Ref objects are kept alive by their registration. Others must
    // be removed before they are destroyed.
    h->object = dynamic_cast<Ref*>(delegate);
    if (h->object) h->object->retain();
    h->priority = priority;
    h->swallows = swallows;
    h->order = nextOrder_++;
    handlers_.push_back(std::move(h));
    sortHandlers();
}

// Lower priorities come first, and among equals the newest. With A and then B added at 0, and C at
// -1, the order is C, B, A.
void TouchDispatcher::sortHandlers() {
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const auto& a, const auto& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order > b->order;
    });
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto& h : handlers_) {
        if (h->delegate == delegate && !h->removed) h->removed = true;
    }
    if (!dispatching_) releaseRemoved();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : handlers_) h->removed = true;
    if (!dispatching_) releaseRemoved();
}

void TouchDispatcher::releaseRemoved() {
    std::vector<std::shared_ptr<Handler>> dead;
    std::vector<std::shared_ptr<Handler>> alive;
    for (auto& h : handlers_) (h->removed ? dead : alive).push_back(h);
    handlers_ = std::move(alive);
    for (auto& h : dead) {
        if (h->object) {
            Ref* o = h->object;
            // Cleared before the release, so the handler never keeps a pointer to an object that
            // may be gone.
            h->object = nullptr;
            o->release();  // may destroy the delegate; it is no longer in the list
        }
    }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    for (auto& h : handlers_)
        if (h->delegate == delegate && !h->removed) return true;
    return false;
}

int TouchDispatcher::delegateCount() const {
    int n = 0;
    for (auto& h : handlers_)
        if (!h->removed) ++n;
    return n;
}

std::vector<TouchDispatcher::Entry> TouchDispatcher::handlersInOrder() const {
    std::vector<Entry> entries;
    for (auto& h : handlers_)
        if (!h->removed) entries.push_back({h->delegate, h->priority, h->swallows});
    return entries;
}

// Moves a claim from one registered delegate to another in the middle of a touch, so later moves
// and the end go to the new one. Everything is checked before anything changes: on false the
// claims are as they were. No callback tells either side.
bool TouchDispatcher::handOver(int id, TouchDelegate* from, TouchDelegate* to) {
    if (!touches_.count(id)) return false;
    Handler* giver = nullptr;
    Handler* taker = nullptr;
    for (auto& h : handlers_) {
        if (h->removed) continue;
        if (h->delegate == from) giver = h.get();
        if (h->delegate == to) taker = h.get();
    }
    if (!giver || !taker || giver == taker) return false;
    auto claimed = std::find(giver->claimed.begin(), giver->claimed.end(), id);
    if (claimed == giver->claimed.end()) return false;
    giver->claimed.erase(claimed);
    if (std::find(taker->claimed.begin(), taker->claimed.end(), id) == taker->claimed.end())
        taker->claimed.push_back(id);
    return true;
}

void TouchDispatcher::touchBegan(int id, Vec2 pixel) {
    // Only new touches are blocked. One that is already down still gets its moves and its end.
    if (!enabled_) return;
    Touch& t = touches_[id];
    t.id = id;
    t.locationInView = t.previousLocationInView = t.startLocationInView = pixel;
    // An id may begin again without having ended; claims left from its earlier use would send the
    // new touch to the wrong handlers.
    for (auto& h : handlers_) std::erase(h->claimed, id);

    // A counter and not a flag, because a callback may start another dispatch; the inner one must
    // not release handlers the outer one is still using.
    ++dispatching_;
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
        if (h->removed) continue;
        // Keeps a Ref delegate alive until its callback returns, even if the callback drops the
        // other references to it.
        RefPtr<Ref> hold(h->object);
        // Each handler gets its own copy, so changes it makes to the touch do not reach the next
        // handler.
        Touch copy = t;
        if (h->delegate->onTouchBegan(copy)) {
            // A delegate that removed itself in the callback gets no claim, but its answer still
            // counts for swallowing.
            if (!h->removed) h->claimed.push_back(id);
            if (h->swallows) break;
        }
    }
    --dispatching_;
    if (!dispatching_) releaseRemoved();
}

void TouchDispatcher::touchMoved(int id, Vec2 pixel) { dispatchFollowUp(id, pixel, Phase::Moved); }
void TouchDispatcher::touchEnded(int id, Vec2 pixel) { dispatchFollowUp(id, pixel, Phase::Ended); }
void TouchDispatcher::touchCancelled(int id, Vec2 pixel) { dispatchFollowUp(id, pixel, Phase::Cancelled); }

void TouchDispatcher::dispatchFollowUp(int id, Vec2 pixel, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // a move or end without a begin: ignore
    Touch& t = it->second;
    // The last position becomes the previous one: after a begin at x 10 and moves to 14 and 20,
    // previous is 14 and start is still 10.
    t.previousLocationInView = t.locationInView;
    t.locationInView = pixel;
    Touch copy = t;
    // The touch is forgotten before the callbacks run, so a second end or cancel for this id from
    // inside one is ignored. The callbacks work from the copy.
    if (phase != Phase::Moved) touches_.erase(it);

    ++dispatching_;
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
        if (h->removed) continue;
        auto claimed = std::find(h->claimed.begin(), h->claimed.end(), id);
        if (claimed == h->claimed.end()) continue;
        // The claim goes before the call for the same reason: the touch is over for this handler
        // whatever its callback does.
        if (phase != Phase::Moved) h->claimed.erase(claimed);
        RefPtr<Ref> hold(h->object);
        Touch local = copy;
        switch (phase) {
            case Phase::Moved: h->delegate->onTouchMoved(local); break;
            case Phase::Ended: h->delegate->onTouchEnded(local); break;
            case Phase::Cancelled: h->delegate->onTouchCancelled(local); break;
        }
        if (h->swallows) break;
    }
    --dispatching_;
    if (!dispatching_) releaseRemoved();
}

void TouchDispatcher::cancelAllTouches() {
    // Cancelling erases from touches_, so the ids and last positions are collected first and the
    // map is not changed while it is being walked.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& [id, t] : touches_) down.emplace_back(id, t.locationInView);
    for (auto& [id, p] : down) touchCancelled(id, p);
}

}  // namespace engine
