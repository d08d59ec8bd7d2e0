#include "core/PelkaUtil.h"

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "ui/ScreenLayout.h"
#include "ui/ScreenLockLayer.h"

float PelkaUtil::convert480HeightToScreenHeight(float h) {
    return ScreenLayout::screenTopInDesignUnits() * (h / 480.0f);
}

// The grid is drawn from the screen's bottom edge on every screen shape (the
// top of tall screens holds the views that reach up with the stretched
// heights), so a touch converts without the layout offset: the point a
// touch names is the point drawn there.
engine::Vec2 PelkaUtil::getActualPosFromDeviceTouch(const engine::Touch& touch) {
    engine::Vec2 gl = touch.getLocation();
    return {gl.x / ScreenLayout::layoutScaleX(), gl.y / ScreenLayout::layoutScaleY()};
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
