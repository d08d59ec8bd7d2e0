#pragma once
// A node's rectangle turned about the horizontal (X) and vertical (Y) axes
// through its anchor point, as an eye straight in front of that point sees
// it: the four projected corners and, for each, its depth weight w (1 in the
// screen's plane, above 1 farther away, below 1 nearer). The weights let a
// renderer map the picture with perspective: the point (s, t) of the
// rectangle (0..1 from its bottom-left corner) lands on pointAt(s, t).
//
// Angles are degrees; a positive Y turn takes the right edge away from the
// eye, a positive X turn the top edge. The Y turn comes first.
#include "engine/base/Geometry.h"

namespace engine {

struct PerspectiveQuad {
    Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left
    float w[4] = {1, 1, 1, 1};

    struct Turn {
        float degreesX = 0;
        float degreesY = 0;
        Vec2 pivot;           // in node space (the anchor point)
        float scaleX = 1;     // the node's own scale, which the turn acts after
        float scaleY = 1;
        float eyeDistance = 1000;  // from the screen, in the parent's units
    };

    // The turned `local` rectangle in world points, or false when it is seen
    // edge-on or reaches the eye (nothing to draw).
    static bool ofTurnedRect(const Rect& local, const Turn& turn, const AffineTransform& nodeToWorld,
                             PerspectiveQuad& out);

    Vec2 pointAt(float s, float t) const;
};

}  // namespace engine
