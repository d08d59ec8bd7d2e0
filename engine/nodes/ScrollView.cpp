/*
 * Moves a container node beneath a fixed view as a finger drags it, and lets it run on after a
 * flick. onTouchBegan() starts tracking one touch, onTouchMoved() turns it into a drag once it
 * leaves the tap distance, and onTouchEnded() reports a tap or starts the glide that update()
 * carries on. Both dragging and gliding go through setContentOffset(), which clamps the offset and
 * calls onScrolled() when it changed. Subclasses get onPressed() at the start of a touch and
 * onReleased() when it turns into a drag or ends.
 */
#include "engine/nodes/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {
constexpr float kGlideDecay = 0.9f;         // per 1/60 s
constexpr float kGlideStopSpeed = 30.0f;     // points per second
// Twice the stop speed, so a glide has some way to run: at steps of 1/60 s, 60 points per second
// falls below 30 after 7 steps.
constexpr float kGlideStartSpeed = 60.0f;    // points per second
constexpr double kFlickWindowSeconds = 0.1;  // the finger's speed is taken over its last 0.1 s

// Game time: the director's steps so far. Touches between two steps share a time.
double gameSeconds() {
    const Director& d = Director::instance();
    return double(d.frameCount()) * d.animationInterval();
}
}  // namespace

RefPtr<ScrollView> ScrollView::create(Size viewSize, ScrollDirection direction) {
    RefPtr<ScrollView> view(new ScrollView());
    return view->initScrollView(viewSize, direction) ? view : nullptr;
}

bool ScrollView::initScrollView(Size viewSize, ScrollDirection direction) {
    if (!Layer::init()) return false;
    direction_ = direction;
    // Has to exist before setViewSize(), which reads and clamps the container's position.
    container_ = Node::create();
    addChild(container_);
    setViewSize(viewSize);
    return true;
}

float ScrollView::tapSlop() { return Director::instance().winSize().width / 64.0f; }

void ScrollView::setViewSize(Size size) {
    setContentSize(size);
    // Applies the present offset again, because the new view size moves the limits.
    setContentOffset(getContentOffset());
}

void ScrollView::setContainerSize(Size size) {
    Size old = container_->getContentSize();
    Vec2 offset = getContentOffset();
    container_->setContentSize(size);
    // Keep the top edge where it was (the content grows or shrinks below it).
    offset.y -= size.height - old.height;
    // The limits depend on the container's size, so clamping comes after setContentSize(). In a
    // view 100 high, growing from 100 to 300 at offset 0 gives -200, and the top stays in sight.
    // onScrolled() runs even if the offset is unchanged, so subclasses can react to the new size.
    container_->setPosition(clampOffset(offset));
    onScrolled();
}

Size ScrollView::getContainerSize() const { return container_->getContentSize(); }

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

Vec2 ScrollView::minContainerOffset() const {
    Size view = getViewSize(), content = getContainerSize();
    return {content.width <= view.width ? 0 : view.width - content.width, view.height - content.height};
}

// In a view 100 high, content of 300 may move from y = -200 (its top in view) to 0 (its bottom in
// view). Content of 40 has 60 for both limits, which pins it to the top; narrow content is pinned
// to x = 0 in the same way.
Vec2 ScrollView::maxContainerOffset() const {
    Size view = getViewSize(), content = getContainerSize();
    return {0, content.height <= view.height ? view.height - content.height : 0};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(Vec2 offset) {
    offset = clampOffset(offset);
    // Compares after clamping, so pushing against a limit reports no scroll.
    if (offset == getContentOffset()) return;
    container_->setPosition(offset);
    onScrolled();
}

void ScrollView::onScrolled() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

bool ScrollView::containsWorldPoint(Vec2 world) const {
    Size view = getViewSize();
    return Rect(0, 0, view.width, view.height).containsPoint(convertToNodeSpace(world));
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Off the stage only the flag changes; onEnter() registers the view later.
    if (!isRunning()) return;
    auto& dispatcher = Director::instance().touchDispatcher();
    if (enabled) {
        dispatcher.addTargetedDelegate(this, priority_, true);
    } else {
        // The end of the touch may not arrive after removal, and a tracking_ left true would make
        // onTouchBegan() refuse later touches.
        endTouch();
        dispatcher.removeDelegate(this);
    }
}

void ScrollView::setTouchPriority(int priority) {
    if (priority == priority_) return;
    priority_ = priority;
    if (isRunning() && touchEnabled_) {
        auto& dispatcher = Director::instance().touchDispatcher();
        dispatcher.removeDelegate(this);
        dispatcher.addTargetedDelegate(this, priority_, true);
    }
}

void ScrollView::onEnter() {
    Layer::onEnter();
    if (touchEnabled_) Director::instance().touchDispatcher().addTargetedDelegate(this, priority_, true);
}

void ScrollView::onExit() {
    stopGliding();
    endTouch();
    Director::instance().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

void ScrollView::stopGliding() {
    if (!gliding_) return;
    gliding_ = false;
    unscheduleUpdate();
}

void ScrollView::update(float dt) {
    if (!gliding_) return;
    float frames = dt * 60.0f;
    Vec2 before = getContentOffset();
    setContentOffset(before + velocity_ * dt);
    // The exponent is the step's length in 1/60 s, so the slowing does not depend on the step
    // rate: one step of 1/30 s gives 0.9 * 0.9 = 0.81, as two of 1/60 s do.
    velocity_ = velocity_ * std::pow(kGlideDecay, frames);
    // An unchanged offset means the limits took up the whole move. With one axis at its limit the
    // glide goes on along the other.
    bool stuck = getContentOffset() == before;
    if (stuck || std::hypot(velocity_.x, velocity_.y) < kGlideStopSpeed) stopGliding();
}

bool ScrollView::canBeTouchedAt(Vec2 world) const {
    if (!touchEnabled_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!containsWorldPoint(world)) return false;
    // A part of this view that an enclosing scroll view clips away must not take touches.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* outer = dynamic_cast<const ScrollView*>(n);
        if (outer && outer->isClippingToBounds() && !outer->containsWorldPoint(world)) return false;
    }
    return true;
}

void ScrollView::endTouch() {
    // Once dragging, onTouchMoved() has already called onReleased(), so it is not called a second
    // time here.
    if (tracking_ && !dragging_) onReleased();
    tracking_ = false;
    dragging_ = false;
}

bool ScrollView::onTouchBegan(Touch& touch) {
    if (tracking_) return false;  // one finger at a time
    Vec2 world = touch.getLocation();
    if (!canBeTouchedAt(world)) return false;
    // A finger that lands stops the glide, and still counts as a tap if it then stays put.
    stopGliding();
    tracking_ = true;
    dragging_ = false;
    touchId_ = touch.id;
    // Kept in view space, because container space moves along with the drag.
    touchStart_ = touchLast_ = convertToNodeSpace(world);
    velocity_ = {};
    dragTravel_ = {};
    dragSamples_.clear();
    // Keeps the view alive should the hook drop the last other reference to it.
    RefPtr<Node> hold(this);
    onPressed(container_->convertToNodeSpace(world));
    return true;
}

void ScrollView::onTouchMoved(Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    RefPtr<Node> hold(this);
    Vec2 p = convertToNodeSpace(touch.getLocation());
    if (!dragging_) {
        Vec2 moved = p - touchStart_;
        // Measured over both axes whatever the direction: a sideways move on a vertical view ends
        // the tap without scrolling.
        if (std::hypot(moved.x, moved.y) <= tapSlop()) return;
        dragging_ = true;
        onReleased();
    }
    // Until the drag starts, touchLast_ stays at touchStart_, so the first delta includes the tap
    // distance and the content catches up with the finger.
    Vec2 delta = p - touchLast_;
    if (direction_ == ScrollDirection::Horizontal) delta.y = 0;
    if (direction_ == ScrollDirection::Vertical) delta.x = 0;
    touchLast_ = p;
    // One sample a step: the travel before the step's first move. However
    // many touch events a step brings, the speed is distance over game time.
    const double now = gameSeconds();
    if (dragSamples_.empty() || dragSamples_.back().seconds != now) dragSamples_.push_back({now, dragTravel_});
    // Drops samples older than the window but keeps at least one; the 1e-9 stops rounding from
    // dropping a sample right at the edge.
    while (dragSamples_.size() > 1 && dragSamples_.front().seconds < now - kFlickWindowSeconds - 1e-9)
        dragSamples_.pop_front();
    // Added after the sample is taken, and counts the finger's travel even where the limits hold
    // the container still.
    dragTravel_ = dragTravel_ + delta;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    RefPtr<Node> hold(this);  // a tap may remove the view
    Vec2 world = touch.getLocation();
    bool tapped = !dragging_;
    // Read before endTouch(), which clears dragging_.
    velocity_ = dragging_ ? flickVelocity() : Vec2();
    bool glide = dragging_ && std::hypot(velocity_.x, velocity_.y) >= kGlideStartSpeed;
    endTouch();
    if (glide && isRunning()) {
        gliding_ = true;
        scheduleUpdate();
    }
    // A tap also needs the finger to lift inside the view.
    if (tapped && containsWorldPoint(world)) onTapped(container_->convertToNodeSpace(world));
}

Vec2 ScrollView::flickVelocity() const {
    // The moves of the last kFlickWindowSeconds, each step's moves taking one
    // frame interval (a step's moves happen before the next step).
    const double now = gameSeconds();
    for (const DragSample& sample : dragSamples_) {
        if (sample.seconds < now - kFlickWindowSeconds - 1e-9) continue;
        // With an interval of 1/60 s, 35 points since a sample 0.1 s old give 35 / 0.1167 = 300
        // points per second. The added interval also keeps the span from being zero when the
        // sample belongs to the current step.
        const double span = now - sample.seconds + Director::instance().animationInterval();
        return (dragTravel_ - sample.travel) * float(1.0 / span);
    }
    return {};  // the finger rested before it lifted
}

void ScrollView::onTouchCancelled(Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    RefPtr<Node> hold(this);
    // Undoes the press, with neither a tap nor a glide.
    endTouch();
}

void ScrollView::beforeChildren(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Remembered so that afterChildren() pops just what was pushed, even if clipping is switched
    // while the children draw.
    clipPushed_ = clipping_;
    if (!clipPushed_) return;
    Size view = getViewSize();
    renderer.pushClip(nodeToWorld.applyToRect(Rect(0, 0, view.width, view.height)));
}

void ScrollView::afterChildren(Renderer& renderer, const AffineTransform&) {
    if (clipPushed_) renderer.popClip();
    clipPushed_ = false;
}

}  // namespace engine
