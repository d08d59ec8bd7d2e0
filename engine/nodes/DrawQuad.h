#pragma once
// Shared by the drawing node kinds: the colour a node draws with (its tint
// and opacity), and a textured rectangle in node space sent to the renderer.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

inline Color4F displayColor(Color3B color, std::uint8_t opacity) {
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, opacity / 255.0f};
}

// Draws `source` (texture pixels) over the rectangle `local` of the node.
inline void drawTextureQuad(Renderer& renderer, const Texture& texture, const Rect& source, const Rect& local,
                            const AffineTransform& nodeToWorld, Color4F modulate) {
    const Vec2 quad[4] = {nodeToWorld.apply({local.minX(), local.minY()}), nodeToWorld.apply({local.maxX(), local.minY()}),
                          nodeToWorld.apply({local.maxX(), local.maxY()}), nodeToWorld.apply({local.minX(), local.maxY()})};
    renderer.drawTexture(texture, source, quad, modulate);
}

}  // namespace engine
