#include "ui/ScreenLockLayer.h"

#include "engine/scene/Director.h"

engine::RefPtr<ScreenLockLayer> ScreenLockLayer::create() {
    engine::RefPtr<ScreenLockLayer> layer(new ScreenLockLayer());
    return layer->init() ? layer : nullptr;
}

bool ScreenLockLayer::init() {
    if (!engine::Layer::init()) return false;
    setContentSize({1, 1});
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
    return true;
}

void ScreenLockLayer::removeLayer() {
    engine::RefPtr<ScreenLockLayer> hold(this);
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    removeFromParent();
}

void ScreenLockLayer::onExit() {
    // A lock taken off the stage by any other way must not keep the
    // screen locked from nowhere.
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    engine::Layer::onExit();
}

bool ScreenLockLayer::onTouchBegan(engine::Touch&) { return true; }
