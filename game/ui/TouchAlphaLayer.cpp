/*
 * Tests each touch through checkInArea, which also refreshes the design point handed to the hooks.
 * touching_ marks a gesture whose end is still to be reported. onEnter registers the layer with
 * the shared dispatcher and onExit takes it off again, so overrides of either must call the base
 * method.
 */
#include "ui/TouchAlphaLayer.h"

#include "engine/scene/Director.h"
#include "core/PelkaUtil.h"

engine::RefPtr<TouchAlphaLayer> TouchAlphaLayer::create() {
    engine::RefPtr<TouchAlphaLayer> layer(new TouchAlphaLayer());
    return layer->init() ? layer : nullptr;
}

void TouchAlphaLayer::onEnter() {
    AlphaLayer::onEnter();
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

void TouchAlphaLayer::onExit() {
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    // A gesture cut short by leaving the stage is dropped without onViewTouchEnded.
    touching_ = false;
    AlphaLayer::onExit();
}

bool TouchAlphaLayer::checkInArea(const engine::Touch& touch) {
    lastTouchPoint_ = PelkaUtil::getActualPosFromDeviceTouch(touch);
    // The rectangle is compared in window points, where the layer really is
    // drawn; the design point only goes to the hooks.
    engine::Vec2 lowerLeft = convertToWorldSpace({0, 0});
    engine::Size size = getContentSize();
    engine::Rect area(lowerLeft.x, lowerLeft.y, size.width, size.height);
    return area.containsPoint(touch.getLocation());
}

bool TouchAlphaLayer::onTouchBegan(engine::Touch& touch) {
    if (!checkInArea(touch)) {
        touching_ = false;
        return false;
    }
    onViewTouchBegan(lastTouchPoint_);
    touching_ = true;
    return true;
}

void TouchAlphaLayer::onTouchMoved(engine::Touch& touch) {
    if (checkInArea(touch)) {
        onViewTouchMoved(lastTouchPoint_);
    } else if (touching_) {
        // Cleared here so that a later release outside does not report the end a second time.
        touching_ = false;
        onViewTouchEnded(lastTouchPoint_);
    }
}

void TouchAlphaLayer::onTouchEnded(engine::Touch& touch) {
    bool inside = checkInArea(touch);
    if (inside || touching_) onViewTouchEnded(lastTouchPoint_);
    touching_ = false;
}
