/*
 * Answers layout questions from the shared values in PelkaGlobalData and the director's window
 * size, dividing points by the layout scale to get design units.
 */
#include "ui/ScreenLayout.h"

#include "core/PelkaGlobalData.h"
#include "engine/scene/Director.h"

engine::Size ScreenLayout::windowSizeInPoints() { return engine::Director::instance().winSize(); }

float ScreenLayout::layoutScale() { return PelkaGlobalData::sharedManager()->layoutScale; }

float ScreenLayout::layoutScaleX() { return PelkaGlobalData::sharedManager()->layoutScaleX; }

float ScreenLayout::layoutScaleY() { return PelkaGlobalData::sharedManager()->layoutScaleY; }

engine::Vec2 ScreenLayout::layoutOffset() { return PelkaGlobalData::sharedManager()->layoutOffset; }

float ScreenLayout::screenTopInDesignUnits() { return windowSizeInPoints().height / layoutScale(); }

float ScreenLayout::gridLeftInPoints() { return layoutOffset().x; }

// Example: a 1024 x 768 window has scale 768 / 480 = 1.6 and offset (1024 - 512) / 2 = 256, so the
// left edge is -160 and the width 640.
float ScreenLayout::screenLeftInDesignUnits() { return -gridLeftInPoints() / layoutScale(); }

float ScreenLayout::screenWidthInDesignUnits() { return windowSizeInPoints().width / layoutScale(); }

engine::Node* ScreenLayout::rootSceneNode() { return PelkaGlobalData::sharedManager()->getRootScene(); }

void ScreenLayout::setRootScene(engine::Node* root) { PelkaGlobalData::sharedManager()->setRootScene(root); }
