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
    // s: W / 320 on a window 2:3 or taller, H / 480 on a wider one.
    static float layoutScale();
    static float layoutScaleX();
    static float layoutScaleY();
    // (trunc(W - 320 s) / 2, trunc(H - 480 s) / 2).
    static engine::Vec2 layoutOffset();
    // (W, H), the window in points.
    static engine::Size windowSizeInPoints();
    // H / s: the top edge of the screen in design units.
    static float screenTopInDesignUnits();
    // Where the grid's x 0 is drawn, in window points from the left edge:
    // 0 unless the window is wider than 2:3, where the grid stands in the
    // middle. The root scene stands there, so every view follows.
    static float gridLeftInPoints();
    // The screen's left edge and width in design units (-margin, W / s): what
    // a backdrop spans to reach both edges.
    static float screenLeftInDesignUnits();
    static float screenWidthInDesignUnits();

    // The root scene's layer, or nothing before it exists.
    static engine::Node* rootSceneNode();
    // PelkaGlobalData holds the root scene from then on.
    static void setRootScene(engine::Node* root);
};
