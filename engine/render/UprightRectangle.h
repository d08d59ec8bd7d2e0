#pragma once
// Renderers fill an axis-aligned four-corner polygon as a plain rectangle
// (snapped to whole pixels, no blending seams); this tells which polygons
// are one.
#include <optional>

#include "engine/base/Geometry.h"

namespace engine {

// Coordinates closer than a thousandth of a point are the same line.
bool nearlySameCoordinate(float a, float b);

// The rectangle a four-corner polygon covers when its edges run along the
// axes (in either winding), else nothing.
std::optional<Rect> uprightRectangleOf(const Vec2* points, int count);

// The rectangle a textured quad covers when it is drawn upright: its corners
// 0-1 and 3-2 run along the x axis (so its picture is neither turned nor
// mirrored onto the other axis), else nothing.
std::optional<Rect> uprightQuadOf(const Vec2* quad);

}  // namespace engine
