#pragma once
// Where the screen framework reads the layout values of the design grid
// and the root scene that global views are added to. The values are kept
// by PelkaGlobalData; this is the one place the framework asks for them.
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

class ScreenLayout {
public:
    // s = W / 320.
    static float layoutScale();
    static float layoutScaleX();
    static float layoutScaleY();
    // (0, trunc(H - 1.5 W) / 2).
    static engine::Vec2 layoutOffset();
    // (W, H), the window in points.
    static engine::Size windowSizeInPoints();
    // H / s: the top edge of the screen in design units.
    static float screenTopInDesignUnits();

    // The root scene's layer, or nothing before it exists.
    static engine::Node* rootSceneNode();
    // PelkaGlobalData holds the root scene from then on.
    static void setRootScene(engine::Node* root);
};
