#pragma once
// Every screen state the layout check looks at and the gallery shows: each
// scene, each dialog and confirmation, each list at its top and its end,
// with saves written the way the game writes them. One list, shared by the
// tests and the desktop program.
#include <vector>

#include "app/ScreenState.h"
#include "engine/base/Geometry.h"

class ScreenStateCatalogue {
public:
    static const std::vector<ScreenState>& all();
    // The screen sizes (pixels) the states are checked on: 2:3, 9:16 and a tall phone.
    static const std::vector<engine::Size>& screenSizes();
};
