#pragma once
// Design units of the 320 x 480 grid (origin bottom left) to window pixels
// (origin top left), as the game draws them and its touch layers read them
// back: s = W / 320 from the screen's bottom edge on a window 2:3 or taller,
// s = H / 480 with the grid in the window's middle on a wider one; window
// points are window pixels.
#include "engine/base/Geometry.h"

class DesignGrid {
public:
    DesignGrid(int widthPixels, int heightPixels);

    engine::Vec2 toWindowPixel(engine::Vec2 design) const;

    float scale() const { return scale_; }

private:
    float height_;
    float scale_;
    float left_;
};
