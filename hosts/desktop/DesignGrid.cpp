#include "hosts/desktop/DesignGrid.h"

#include <cmath>

DesignGrid::DesignGrid(int widthPixels, int heightPixels)
    : height_(static_cast<float>(heightPixels)),
      scale_(static_cast<float>(widthPixels) / 320.0f),
      offsetY_(std::trunc(static_cast<float>(heightPixels) - 1.5f * static_cast<float>(widthPixels)) * 0.5f) {}

engine::Vec2 DesignGrid::toWindowPixel(engine::Vec2 design) const {
    return {design.x * scale_, height_ - (design.y * scale_ + offsetY_)};
}
