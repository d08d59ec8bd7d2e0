#include "engine/render/PerspectiveQuad.h"

#include <cmath>
#include <numbers>

namespace engine {

bool PerspectiveQuad::ofTurnedRect(const Rect& local, const Turn& turn, const AffineTransform& nodeToWorld,
                                   PerspectiveQuad& out) {
    if (std::fabs(turn.scaleX) < 1e-6f || std::fabs(turn.scaleY) < 1e-6f || turn.eyeDistance <= 0) return false;
    const float toRadians = std::numbers::pi_v<float> / 180.0f;
    const float cy = std::cos(turn.degreesY * toRadians), sy = std::sin(turn.degreesY * toRadians);
    const float cx = std::cos(turn.degreesX * toRadians), sx = std::sin(turn.degreesX * toRadians);
    const float d = turn.eyeDistance;
    const Vec2 local4[4] = {{local.minX(), local.minY()}, {local.maxX(), local.minY()},
                            {local.maxX(), local.maxY()}, {local.minX(), local.maxY()}};
    for (int i = 0; i < 4; ++i) {
        // From the pivot, at the node's scale (the parent's units).
        const float x = (local4[i].x - turn.pivot.x) * turn.scaleX;
        const float y = (local4[i].y - turn.pivot.y) * turn.scaleY;
        // About the vertical axis, then the horizontal one; z towards the eye.
        const float x1 = x * cy, z1 = -x * sy;
        const float y2 = y * cx + z1 * sx, z2 = z1 * cx - y * sx;
        const float w = (d - z2) / d;
        if (w < 0.01f) return false;  // at or behind the eye
        // Projected, then back into node space for the node's own transform.
        const Vec2 seen{x1 / w / turn.scaleX + turn.pivot.x, y2 / w / turn.scaleY + turn.pivot.y};
        out.corners[i] = nodeToWorld.apply(seen);
        out.w[i] = w;
    }
    // Edge-on: the projected corners enclose no area.
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = out.corners[i], b = out.corners[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area) > 1e-3f;
}

Vec2 PerspectiveQuad::pointAt(float s, float t) const {
    // Bilinear in the turned plane is linear there; on the screen each
    // corner weighs by its depth.
    const float b[4] = {(1 - s) * (1 - t), s * (1 - t), s * t, (1 - s) * t};
    float sum = 0;
    Vec2 p{0, 0};
    for (int i = 0; i < 4; ++i) {
        const float k = b[i] * w[i];
        p.x += k * corners[i].x;
        p.y += k * corners[i].y;
        sum += k;
    }
    return sum > 0 ? Vec2{p.x / sum, p.y / sum} : corners[0];
}

}  // namespace engine
