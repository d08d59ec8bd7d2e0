/*
 * Records shapes in node space and replays them on every draw. Polygons, rectangles and segments
 * all end up as entries in one list, so they are painted in the order they were added, and the
 * transform, tint and opacity are applied only at draw time.
 */
#include "engine/nodes/DrawNode.h"

#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

RefPtr<DrawNode> DrawNode::create() {
    RefPtr<DrawNode> n(new DrawNode());
    return n->init() ? n : nullptr;
}

void DrawNode::drawPolygon(const Vec2* points, int count, Color4F fill, float borderWidth, Color4F border) {
    if (!points || count < 3) return;
    if (fill.a > 0) shapes_.push_back({std::vector<Vec2>(points, points + count), fill});
    // The border is independent of the fill and is stored after it, so it paints on top. The
    // modulo closes the outline: with 4 points, i = 3 joins points[3] to points[0].
    if (borderWidth > 0 && border.a > 0) {
        for (int i = 0; i < count; ++i) drawSegment(points[i], points[(i + 1) % count], borderWidth * 0.5f, border);
    }
}

void DrawNode::drawRect(const Rect& r, Color4F fill) {
    const Vec2 corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    drawPolygon(corners, 4, fill);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    Vec2 d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A zero length must leave here, before the division below.
    if (length <= 0 || radius <= 0 || color.a <= 0) return;
    // The normal, scaled to the half-width: (0,0) to (10,0) with radius 2 gives n = (0,2) and
    // corners (0,-2), (10,-2), (10,2), (0,2).
    Vec2 n(-d.y / length * radius, d.x / length * radius);
    shapes_.push_back({{from - n, to - n, to + n, from + n}, color});
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (opacity_ == 0) return;
    float alpha = opacity_ / 255.0f;
    for (const Shape& shape : shapes_) {
        scratch_.clear();
        for (Vec2 p : shape.points) scratch_.push_back(nodeToWorld.apply(p));
        Color4F c{shape.color.r * color_.r / 255.0f, shape.color.g * color_.g / 255.0f,
                  shape.color.b * color_.b / 255.0f, shape.color.a * alpha};
        renderer.fillPolygon(scratch_.data(), int(scratch_.size()), c);
    }
}

}  // namespace engine
