#pragma once
// The screen side of the game's utilities: heights stretched over tall
// screens, touches converted to the design grid, and the screen lock that
// lives in the root scene (so it survives a change of the game scene).
#include "engine/base/Geometry.h"

namespace engine {
struct Touch;
}

class PelkaUtilScreen {
public:
    // (H / s) x (h / 480): a height on the 480-unit grid stretched over the
    // screen's full height, in design units.
    static float convert480HeightToScreenHeight(float h);
    // The touch in design units: (x / layoutScaleX, (y - layoutOffset.y) / layoutScaleY).
    static engine::Vec2 getActualPosFromDeviceTouch(const engine::Touch& touch);
    // Adds one ScreenLockLayer (tag 10008) to the root scene.
    static void lockScreen();
    // Removes one lock layer of the root scene, when there is one.
    static void unLockScreen();
};
