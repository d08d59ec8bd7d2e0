#pragma once
// Design units of the 320 x 480 grid (origin bottom left) to window pixels
// (origin top left), the inverse of how the game's touch layers read a
// touch: s = W / 320, layout offset = trunc(H - 1.5 W) / 2, and window
// points are window pixels.
#include "engine/base/Geometry.h"

class DesignGrid {
public:
    DesignGrid(int widthPixels, int heightPixels);

    engine::Vec2 toWindowPixel(engine::Vec2 design) const;

    float scale() const { return scale_; }
    float layoutOffsetY() const { return offsetY_; }

private:
    float height_;
    float scale_;
    float offsetY_;
};
