#include "ui/AlphaLayer.h"

engine::RefPtr<AlphaLayer> AlphaLayer::create() {
    engine::RefPtr<AlphaLayer> layer(new AlphaLayer());
    return layer->init() ? layer : nullptr;
}

bool AlphaLayer::init() {
    if (!engine::Layer::init()) return false;
    // Views lay out their children in the coordinates of their parent's
    // grid: the layer itself has no extent until a view gives it one.
    setContentSize({0, 0});
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0, 1});
    opacity_ = 255;
    return true;
}

void AlphaLayer::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    // A child's setOpacity may not change the tree, but copy anyway: a
    // subclass may react to its opacity.
    auto children = getChildren();
    for (auto& child : children)
        if (child->supportsOpacity()) child->setOpacity(opacity);
}
