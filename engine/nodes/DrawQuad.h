#pragma once
// Shared by the drawing node kinds: the colour a node draws with (its tint
// and opacity), and a textured rectangle in node space sent to the renderer.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/render/PerspectiveQuad.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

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

// The same for a node that may be turned about X or Y (Node::setRotationX):
// then seen in perspective by an eye at the distance that gives the window's
// height a 60 degree view.
inline void drawTextureQuad(Renderer& renderer, const Texture& texture, const Rect& source, const Rect& local,
                            const Node& node, const AffineTransform& nodeToWorld, Color4F modulate) {
    if (!node.isTurned()) {
        drawTextureQuad(renderer, texture, source, local, nodeToWorld, modulate);
        return;
    }
    PerspectiveQuad::Turn turn;
    turn.degreesX = node.getRotationX();
    turn.degreesY = node.getRotationY();
    turn.pivot = node.getAnchorPointInPoints();
    turn.scaleX = node.getScaleX();
    turn.scaleY = node.getScaleY();
    turn.eyeDistance = Director::instance().winSize().height * 0.866f;
    PerspectiveQuad quad;
    if (PerspectiveQuad::ofTurnedRect(local, turn, nodeToWorld, quad))
        renderer.drawTexturePerspective(texture, source, quad, modulate);
}

}  // namespace engine
