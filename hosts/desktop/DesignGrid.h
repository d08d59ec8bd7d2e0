#pragma once
// Design units of the 320 x 480 grid (origin bottom left) to window pixels
// (origin top left), as the game draws them and its touch layers read them
// back: s = W / 320 from the screen's bottom edge, and window points are
// window pixels.
#include "engine/base/Geometry.h"

class DesignGrid {
public:
    DesignGrid(int widthPixels, int heightPixels);

    engine::Vec2 toWindowPixel(engine::Vec2 design) const;

    float scale() const { return scale_; }

private:
    float height_;
    float scale_;
};
