#pragma once
// Filled convex polygons (and thick segments) in the node's space, kept
// until clear(). Each shape has its own colour and alpha; the node's tint
// multiplies them and its opacity scales their alpha.
#include <initializer_list>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();

    // A border of borderWidth > 0 is drawn centred on the edges.
    void drawPolygon(const Vec2* points, int count, Color4F fill, float borderWidth = 0, Color4F border = {});
    void drawPolygon(std::initializer_list<Vec2> points, Color4F fill) {
        drawPolygon(points.begin(), int(points.size()), fill);
    }
    void drawRect(const Rect& rect, Color4F fill);
    // A line of the given half-width between two points.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void clear() { shapes_.clear(); }
    size_t shapeCount() const { return shapes_.size(); }

    bool supportsOpacity() const override { return true; }
    bool supportsColor() const override { return true; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    DrawNode() = default;

private:
    struct Shape {
        std::vector<Vec2> points;
        Color4F color;
    };
    std::vector<Shape> shapes_;
    std::vector<Vec2> scratch_;
};

}  // namespace engine
