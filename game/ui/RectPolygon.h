#pragma once
// A draw node that paints one filled rectangle: a full-screen dimmer or a
// white band. Placed by its top-left corner like the views (anchor (0, 1)).
#include <array>

#include "engine/nodes/DrawNode.h"

class RectPolygon : public engine::DrawNode {
public:
    static engine::RefPtr<RectPolygon> create();
    bool init() override;

    // Covers the whole screen and beyond it: from (0, -150) to
    // (W, max(1.5 W, H) + 250) in points, in `colour` at `alpha` (0..1).
    void drawFullRect(float alpha, engine::Color3B colour);
    // (0, 0) to `size` (points), white at `alpha`.
    void drawWhiteRect(engine::Size size, float alpha);

    const std::array<engine::Vec2, 4>& corners() const { return corners_; }
    engine::Color4F fillColor() const { return fill_; }

protected:
    RectPolygon() = default;

private:
    void drawRect(engine::Vec2 from, engine::Vec2 to, engine::Color4F fill);

    std::array<engine::Vec2, 4> corners_{};
    engine::Color4F fill_{};
};
