/*
 * Fills the layer's content rectangle with a single colour through the renderer's polygon call,
 * without a texture. Size, tint and opacity are read at each draw, so a change shows at the next
 * one.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/nodes/DrawQuad.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create(Color3B color, std::uint8_t opacity) {
    RefPtr<LayerColor> layer(new LayerColor());
    if (!layer->init()) return nullptr;
    layer->color_ = color;
    layer->opacity_ = opacity;
    return layer;
}

RefPtr<LayerColor> LayerColor::create(Color3B color, std::uint8_t opacity, float width, float height) {
    // Delegates to the other overload and then replaces the size the layer got from init().
    RefPtr<LayerColor> layer = create(color, opacity);
    if (layer) layer->setContentSize({width, height});
    return layer;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (opacity_ == 0) return;
    Size s = getContentSize();
    // Transforming each corner separately keeps the fill correct when the node is rotated or
    // skewed.
    const Vec2 corners[4] = {nodeToWorld.apply({0, 0}), nodeToWorld.apply({s.width, 0}),
                             nodeToWorld.apply({s.width, s.height}), nodeToWorld.apply({0, s.height})};
    renderer.fillPolygon(corners, 4, displayColor(color_, opacity_));
}

}  // namespace engine
