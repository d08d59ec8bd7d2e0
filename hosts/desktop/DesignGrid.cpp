/*
 * Turns design coordinates into window pixels: on a 640 x 960 window, (10, 20) becomes (20, 920).
 */
#include "hosts/desktop/DesignGrid.h"

DesignGrid::DesignGrid(int widthPixels, int heightPixels)
    : height_(static_cast<float>(heightPixels)), scale_(static_cast<float>(widthPixels) / 320.0f) {}

engine::Vec2 DesignGrid::toWindowPixel(engine::Vec2 design) const {
    return {design.x * scale_, height_ - design.y * scale_};
}
