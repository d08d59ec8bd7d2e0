#pragma once
// One thing the player can see on the screen: a picture, a text or a button,
// with its box in window points (origin bottom left) as it is drawn, and the
// part of that box a finger can reach (inside the window and any clipping
// scroll view).
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

struct ScreenItem {
    enum class Kind { Picture, Text, Button };

    Kind kind = Kind::Picture;
    // A picture's asset path, a text's characters, a button's picture path.
    std::string content;
    engine::Rect box;
    engine::Rect reachable;  // empty when nothing of it is on screen
    float alpha = 1;         // the opacity that reaches the screen, 0..1
    bool enabled = true;     // buttons only
    int tag = -1;
    int depth = 0;           // drawing order: later items lie above earlier ones
    const engine::Node* node = nullptr;  // identity within one snapshot only

    bool onScreen() const { return reachable.size.width > 0.5f && reachable.size.height > 0.5f && alpha > 0.05f; }
    engine::Vec2 tapPoint() const {
        return {reachable.origin.x + reachable.size.width / 2, reachable.origin.y + reachable.size.height / 2};
    }
};
