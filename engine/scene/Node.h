#pragma once
// The node tree: every visible thing of the game is a Node. A parent holds
// its children (RefPtr); a child knows its parent by plain pointer.
//
// Transforms: position is in the parent's space. With the anchor counting
// for the position (the default for plain nodes and sprites), the anchor
// point lands on the position; with it ignored (layers, scenes), the node's
// lower-left corner does. Scale and rotation (degrees, clockwise) turn about
// the anchor point either way.
//
// Children draw in (z-order, arrival) order. Setting a child's z again gives
// it a fresh arrival number, so it goes after its equal siblings.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
struct Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static RefPtr<Node> create();
    virtual bool init() { return true; }

    // --- geometry
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getPosition() const { return position_; }

    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(Size s);
    Size getContentSize() const { return size_; }

    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScaleX(float s);
    void setScaleY(float s);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }

    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // A turn out of the screen's plane about the anchor point: about the
    // horizontal axis (X) and the vertical one (Y), degrees. It changes how a
    // sprite is drawn (in perspective, PerspectiveQuad), not the node's
    // transform: children, hit tests and boxes stay flat.
    void setRotationX(float degrees) { rotationX_ = degrees; }
    void setRotationY(float degrees) { rotationY_ = degrees; }
    float getRotationX() const { return rotationX_; }
    float getRotationY() const { return rotationY_; }
    bool isTurned() const { return rotationX_ != 0 || rotationY_ != 0; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    int getZOrder() const { return z_; }
    // Reorders in the parent (fresh arrival) when there is one.
    void setZOrder(int z);

    // --- opacity and colour. Plain nodes store them but do not draw;
    // the kinds that draw answer true to supportsOpacity/supportsColor.
    virtual bool supportsOpacity() const { return false; }
    virtual bool supportsColor() const { return false; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    virtual std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    virtual Color3B getColor() const { return color_; }

    // --- tree
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int z);
    void addChild(const RefPtr<Node>& child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int z);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In drawing order.
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // --- running scene
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers of this node and all its children.
    virtual void cleanup();

    // --- transforms
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    // The node's rectangle in its parent's space.
    Rect boundingBox() const { return nodeToParentTransform().applyToRect(Rect(0, 0, size_.width, size_.height)); }

    // --- time
    // Calls update(dt) every frame while the node is running.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // A named timer: every `interval` seconds (0 = every frame) while running.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // A named one-shot call after `delay` seconds.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- drawing
    void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}

protected:
    Node() = default;
    ~Node() override;
    // Clipping kinds draw their children inside this pair.
    virtual void beforeChildren(Renderer&, const AffineTransform&) {}
    virtual void afterChildren(Renderer&, const AffineTransform&) {}

    std::uint8_t opacity_ = 255;
    Color3B color_;

private:
    void insertChild(Node* child, int z);
    void sortChildrenIfNeeded() const;
    void markTransformDirty() { transformDirty_ = true; }

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float rotationX_ = 0, rotationY_ = 0;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    int tag_ = kInvalidTag;
    int z_ = 0;
    std::uint64_t arrival_ = 0;
    std::string name_;

    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
};

}  // namespace engine
