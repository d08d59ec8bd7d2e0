#pragma once
// A window of `viewSize` onto a larger container that the finger drags,
// horizontally, vertically or both. Like every layer its lower-left corner
// sits at its position; its content size is the view size. The container's
// position is the content offset: (0, 0) shows the container's lower-left
// corner, and the offset stays where the container covers the view (a
// container smaller than the view sits at the view's top left). Drawing is
// clipped to the view unless clipping is switched off.
//
// Touches: registered while running at priority 0 (like the game's touch
// layers, so buttons inside, at -128, are asked first), swallowing, for
// touches that begin inside the view. A finger that moves more than
// tapSlop() drags the content, and the content glides on briefly after
// release, at the finger's speed over its last tenth of a second of game
// time (so the same flick glides as far at any touch rate); a finger that
// does not is a tap. Nodes that scroll with the
// content go into getContainer().
#include <deque>

#include "engine/input/TouchDelegate.h"
#include "engine/nodes/ScrollViewDelegate.h"
#include "engine/scene/Scene.h"

namespace engine {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer, public TouchDelegate {
public:
    static constexpr int kDefaultTouchPriority = 0;

    static RefPtr<ScrollView> create(Size viewSize, ScrollDirection direction = ScrollDirection::Both);

    void setViewSize(Size size);
    Size getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return container_.get(); }
    void setContainerSize(Size size);
    Size getContainerSize() const;
    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }

    // Moves the container (kept within its limits) and reports the scroll.
    void setContentOffset(Vec2 offset);
    Vec2 getContentOffset() const;
    // The limits of the offset on each axis.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    bool isDragging() const { return dragging_; }
    bool isGliding() const { return gliding_; }
    // Stops the glide after a drag.
    void stopGliding();
    // Whether a world point lies inside the view.
    bool containsWorldPoint(Vec2 world) const;
    // How far (points) a finger may move and still tap: 1/64 of the window
    // width, 10 points on a 640-pixel-wide screen.
    static float tapSlop();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;

protected:
    ScrollView() = default;
    bool initScrollView(Size viewSize, ScrollDirection direction);

    // Hooks for subclasses, points in container space.
    virtual void onScrolled();
    virtual void onPressed(Vec2 /*containerPoint*/) {}
    virtual void onReleased() {}
    virtual void onTapped(Vec2 /*containerPoint*/) {}

    void beforeChildren(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void afterChildren(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Vec2 clampOffset(Vec2 offset) const;
    bool canBeTouchedAt(Vec2 world) const;
    void endTouch();
    Vec2 flickVelocity() const;

    RefPtr<Node> container_;
    ScrollDirection direction_ = ScrollDirection::Both;
    ScrollViewDelegate* delegate_ = nullptr;
    bool clipping_ = true;
    bool clipPushed_ = false;
    bool touchEnabled_ = true;
    int priority_ = kDefaultTouchPriority;

    bool tracking_ = false;
    int touchId_ = 0;
    bool dragging_ = false;
    Vec2 touchStart_;  // view space
    Vec2 touchLast_;
    struct DragSample {
        double seconds;  // game time
        Vec2 travel;     // the drag's travel before this step's moves
    };
    std::deque<DragSample> dragSamples_;
    Vec2 dragTravel_;
    Vec2 velocity_;  // of the glide, points per second
    bool gliding_ = false;
};

}  // namespace engine
