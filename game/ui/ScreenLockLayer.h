#pragma once
// An invisible layer that claims every touch (priority -128, swallowing)
// while a scene plays an animation or changes over. It registers when it
// is created; removeLayer() unregisters it and takes it off the stage.
#include "engine/input/TouchDelegate.h"
#include "engine/scene/Scene.h"

class ScreenLockLayer : public engine::Layer, public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr int kTag = 10008;

    static engine::RefPtr<ScreenLockLayer> create();
    bool init() override;

    void removeLayer();
    void onExit() override;

    bool onTouchBegan(engine::Touch& touch) override;

protected:
    ScreenLockLayer() = default;
};
