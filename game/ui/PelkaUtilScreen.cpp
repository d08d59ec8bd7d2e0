#include "core/PelkaUtil.h"

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "ui/ScreenLayout.h"
#include "ui/ScreenLockLayer.h"

float PelkaUtil::convert480HeightToScreenHeight(float h) {
    return ScreenLayout::screenTopInDesignUnits() * (h / 480.0f);
}

// The touch's point on the grid: its window point less the layout offset,
// divided by the scales. No touch layer compares this point with what it
// drew (menus and the touch layers compare window points, the field divides
// on its own), so on a tall screen, whose grid is drawn from the bottom edge,
// the bottom edge converts to a negative y, as the grid's own formula has it.
engine::Vec2 PelkaUtil::getActualPosFromDeviceTouch(const engine::Touch& touch) {
    engine::Vec2 gl = touch.getLocation();
    engine::Vec2 offset = ScreenLayout::layoutOffset();
    return {(gl.x - offset.x) / ScreenLayout::layoutScaleX(), (gl.y - offset.y) / ScreenLayout::layoutScaleY()};
}

void PelkaUtil::lockScreen() {
    engine::Node* root = ScreenLayout::rootSceneNode();
    if (!root) {
        engine::log("lockScreen: no root scene");
        return;
    }
    auto lock = ScreenLockLayer::create();
    if (lock) root->addChild(lock, 0, ScreenLockLayer::kTag);
}

void PelkaUtil::unLockScreen() {
    engine::Node* root = ScreenLayout::rootSceneNode();
    if (!root) return;
    if (auto* lock = dynamic_cast<ScreenLockLayer*>(root->getChildByTag(ScreenLockLayer::kTag))) lock->removeLayer();
}
