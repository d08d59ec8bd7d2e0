#pragma once
// One finger (or the mouse). The host reports positions in window pixels with
// the origin at the top left; getLocation() gives engine coordinates (origin
// bottom left, points).
#include "engine/base/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 locationInView;          // pixels, origin top left
    Vec2 previousLocationInView;
    Vec2 startLocationInView;

    Vec2 getLocationInView() const { return locationInView; }
    Vec2 getLocation() const;            // engine coordinates
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
};

}  // namespace engine
