#pragma once
// An AlphaLayer that claims touches beginning inside its own rectangle and
// turns them into three hooks with the touch point in design coordinates.
// Registered at priority 0 (swallowing) while it is on the stage. Leaving
// the rectangle during a move ends the gesture.
#include "engine/input/TouchDelegate.h"
#include "ui/AlphaLayer.h"

class TouchAlphaLayer : public AlphaLayer, public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = 0;

    static engine::RefPtr<TouchAlphaLayer> create();

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

    // Stores the touch in design coordinates as the last touch point and
    // answers whether it lies inside the layer's rectangle.
    virtual bool checkInArea(const engine::Touch& touch);
    virtual void onViewTouchBegan(engine::Vec2 /*point*/) {}
    virtual void onViewTouchMoved(engine::Vec2 /*point*/) {}
    virtual void onViewTouchEnded(engine::Vec2 /*point*/) {}

    engine::Vec2 getLastTouchPoint() const { return lastTouchPoint_; }
    bool isTouching() const { return touching_; }

protected:
    TouchAlphaLayer() = default;

    engine::Vec2 lastTouchPoint_;
    bool touching_ = false;
};
