/*
 * Keeps the scene tree: child ownership, drawing order, enter and exit notifications and cached
 * local transforms, with timers and actions handed to the director's scheduler and action manager.
 * Changes to geometry or order only set a dirty flag, and the work is done at the next lookup or
 * visit. Entering, exiting, cleaning up and removing all children walk a copy of the list, because
 * the callbacks may change the tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {
// One counter serves all nodes, so a later insertion or reorder gets a larger number, whichever
// parent it happens in.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

RefPtr<Node> Node::create() {
    RefPtr<Node> n(new Node());
    return n->init() ? n : nullptr;
}

Node::~Node() {
    // A child held elsewhere outlives this node, so its plain back pointer must be cleared.
    for (auto& c : children_) c->parent_ = nullptr;
    if (Director* d = Director::current()) {
        // Scheduled callbacks capture a plain this, so they must be gone before the node is.
        d->scheduler().unscheduleAll(this);
        d->actionManager().removeAllActionsFromTarget(this);
    }
}

void Node::setPosition(Vec2 p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size s) {
    size_ = s;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setZOrder(int z) {
    // Writing z_ directly under a parent would leave the parent's list in its old order with no
    // flag to sort it again.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

void Node::addChild(const RefPtr<Node>& child) {
    assert(child && "addChild(nullptr)");
    // Keeps the z and tag the child was given before it was added.
    if (child) addChild(child, child->z_, child->tag_);
}

void Node::addChild(const RefPtr<Node>& child, int z) {
    assert(child && "addChild(nullptr)");
    if (child) addChild(child, z, child->tag_);
}

void Node::addChild(const RefPtr<Node>& child, int z, int tag) {
    assert(child && "addChild(nullptr)");
    assert((!child || !child->parent_) && "addChild: the node already has a parent; remove it first");
    // Where asserts are compiled out, misuse is logged and ignored. A second parent would put the
    // child in two lists with one back pointer, and a node added to itself would form a cycle.
    if (!child || child->parent_ || child == this) {
        log("addChild ignored: %s", child ? "the node already has a parent" : "no node");
        return;
    }
    child->tag_ = tag;
    insertChild(child, z);
    child->parent_ = this;
    // Comes last so that onEnter finds the parent link and list entry in place. Under a parent
    // that is not running, the child enters later, through the parent's onEnter.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    child->arrival_ = nextArrival();
    children_.emplace_back(child);
    childrenDirty_ = true;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    child->arrival_ = nextArrival();
    childrenDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // The list may own the last reference, and child is still used after callbacks that can drop
    // it.
    RefPtr<Node> hold(child);
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may itself have removed the child.
    if (child->parent_ != this) return;
    child->parent_ = nullptr;
    // Searched for only now, since the callbacks above may have moved the child within the list.
    auto it = std::find_if(children_.begin(), children_.end(), [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // removeChild erases from children_, which would invalidate a loop over it. The copy also
    // keeps alive children that a callback removes early; removeChild then ignores them.
    auto old = children_;
    for (auto& c : old) removeChild(c, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Sorting first makes a duplicate tag resolve to the earliest child in drawing order.
    sortChildrenIfNeeded();
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    sortChildrenIfNeeded();
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// The reference is to the live list: adding or removing children while iterating over it
// invalidates the iteration, so copy it first if the loop body can do that.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Example: siblings with equal z and arrivals 1 and 2 draw in that order. Setting the first
    // one's z again gives it arrival 3, so it moves behind the other in the list and draws on top.
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

void Node::onEnter() {
    // Set before the walk, so a child added during a callback is entered by addChild at once.
    // Children already running are then skipped and not entered twice.
    running_ = true;
    auto kids = children_;  // onEnter of a child may change the tree
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    // Children exit first, while this node still counts as running: the reverse of onEnter.
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Only actions and timers are stopped; parent links, the child list and running_ stay as they
    // are.
    auto kids = children_;
    for (auto& c : kids) c->cleanup();
}

// Caches the local transform only, so moving a parent does not make it stale; ancestors are
// multiplied in by nodeToWorldTransform or visit.
const AffineTransform& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    if (rotation_ == 0) {
        cs = 1;
        sn = 0;
    }
    AffineTransform t;
    // Clockwise rotation in a y-up space.
    t.a = cs * scaleX_;
    // At 90 degrees the local x axis maps to (a, b) = (0, -1) at scale 1, pointing down.
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    // With the anchor ignored, position_ is the unscaled, unrotated lower-left corner, so the
    // anchor offset is added to find the pivot.
    Vec2 pos = ignoreAnchor_ ? position_ + ap : position_;
    // Chooses the translation that lands the anchor point on pos. Unrotated, width 100, anchor
    // 0.5, scale 2 and position 300 give tx = 300 - 2 * 50 = 200, so the node spans 200 to 400.
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // The outer transform is the receiver and the inner one the argument, as in visit; swapping
    // them would apply the parent first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.getLocation()); }

void Node::scheduleUpdate(int priority) {
    Director::instance().scheduler().scheduleUpdate(this, this, priority, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    // The false makes this a repeating timer, where scheduleOnce passes true. Both register under
    // this node and key, so unschedule and isScheduled treat them alike.
    Director::instance().scheduler().schedule(this, this, key, interval, false, std::move(callback));
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    Director::instance().scheduler().schedule(this, this, key, delay, true, std::move(callback));
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return Director::instance().scheduler().isScheduled(this, key); }

void Node::unscheduleAllCallbacks() { Director::instance().scheduler().unscheduleAll(this); }

Action* Node::runAction(const RefPtr<Action>& action) {
    assert(action && "runAction(nullptr)");
    if (!action) return nullptr;
    Director::instance().actionManager().addAction(action, this);
    // The plain pointer carries no ownership; hold a RefPtr to use the action once it may have
    // ended.
    return action;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::instance().actionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return Director::instance().actionManager().getActionByTag(tag, this); }

int Node::getNumberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActions(this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, not just this node's own drawing.
    if (!visible_) return;
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    sortChildrenIfNeeded();
    beforeChildren(renderer, world);
    size_t i = 0;
    // Relies on the sort above: negative z draws behind this node, zero and up in front. One index
    // runs through both loops, so drawing code must not add or remove children here.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
    afterChildren(renderer, world);
}

}  // namespace engine
