/*
 * Fits the grid to one window size, then maps points with it.
 */
#include "hosts/desktop/DesignGrid.h"

#include <algorithm>
#include <cmath>

// A 960 x 960 window gives scale 2 and left margin 160, so (0, 0) maps to (160, 960).
DesignGrid::DesignGrid(int widthPixels, int heightPixels)
    : height_(static_cast<float>(heightPixels)),
      scale_(std::min(static_cast<float>(widthPixels) / 320.0f, static_cast<float>(heightPixels) / 480.0f)),
      left_(std::trunc(static_cast<float>(widthPixels) - 320.0f * scale_) * 0.5f) {}

engine::Vec2 DesignGrid::toWindowPixel(engine::Vec2 design) const {
    return {left_ + design.x * scale_, height_ - design.y * scale_};
}
