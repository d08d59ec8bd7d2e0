#include "engine/render/UprightRectangle.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool nearlySameCoordinate(float a, float b) { return std::fabs(a - b) < 1e-3f; }

std::optional<Rect> uprightRectangleOf(const Vec2* points, int count) {
    if (!points || count != 4) return std::nullopt;
    const Vec2* p = points;
    bool upright = (nearlySameCoordinate(p[0].y, p[1].y) && nearlySameCoordinate(p[1].x, p[2].x) &&
                    nearlySameCoordinate(p[2].y, p[3].y) && nearlySameCoordinate(p[3].x, p[0].x)) ||
                   (nearlySameCoordinate(p[0].x, p[1].x) && nearlySameCoordinate(p[1].y, p[2].y) &&
                    nearlySameCoordinate(p[2].x, p[3].x) && nearlySameCoordinate(p[3].y, p[0].y));
    if (!upright) return std::nullopt;
    float x0 = std::min({p[0].x, p[1].x, p[2].x}), x1 = std::max({p[0].x, p[1].x, p[2].x});
    float y0 = std::min({p[0].y, p[1].y, p[2].y}), y1 = std::max({p[0].y, p[1].y, p[2].y});
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine
