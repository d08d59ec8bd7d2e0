/*
 * Compares corner coordinates to decide whether four points form an axis-aligned rectangle, and
 * returns its lowest corner and size if so. One test accepts a first edge along either axis, the
 * other only a horizontal one. Both share one tolerance and answer an empty optional for null or
 * slanted input.
 */
#include "engine/render/UprightRectangle.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool nearlySameCoordinate(float a, float b) { return std::fabs(a - b) < 1e-3f; }

std::optional<Rect> uprightRectangleOf(const Vec2* points, int count) {
    if (!points || count != 4) return std::nullopt;
    const Vec2* p = points;
    // The first half takes edge 0-1 as horizontal, the second as vertical: (0,0) (0,2) (3,2) (3,0)
    // passes by the second.
    bool upright = (nearlySameCoordinate(p[0].y, p[1].y) && nearlySameCoordinate(p[1].x, p[2].x) &&
                    nearlySameCoordinate(p[2].y, p[3].y) && nearlySameCoordinate(p[3].x, p[0].x)) ||
                   (nearlySameCoordinate(p[0].x, p[1].x) && nearlySameCoordinate(p[1].y, p[2].y) &&
                    nearlySameCoordinate(p[2].x, p[3].x) && nearlySameCoordinate(p[3].y, p[0].y));
    if (!upright) return std::nullopt;
    // Three consecutive corners already hold both x and both y values.
    float x0 = std::min({p[0].x, p[1].x, p[2].x}), x1 = std::max({p[0].x, p[1].x, p[2].x});
    float y0 = std::min({p[0].y, p[1].y, p[2].y}), y1 = std::max({p[0].y, p[1].y, p[2].y});
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

std::optional<Rect> uprightQuadOf(const Vec2* quad) {
    if (!quad) return std::nullopt;
    bool upright = nearlySameCoordinate(quad[0].y, quad[1].y) && nearlySameCoordinate(quad[2].y, quad[3].y) &&
                   nearlySameCoordinate(quad[0].x, quad[3].x) && nearlySameCoordinate(quad[1].x, quad[2].x);
    if (!upright) return std::nullopt;
    float left = std::min(quad[0].x, quad[1].x), right = std::max(quad[0].x, quad[1].x);
    // Corners 0 and 3 lie on opposite horizontal edges; min and max keep the height from going
    // negative when the quad is flipped.
    float bottom = std::min(quad[0].y, quad[3].y), top = std::max(quad[0].y, quad[3].y);
    return Rect(left, bottom, right - left, top - bottom);
}

}  // namespace engine
