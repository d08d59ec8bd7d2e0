#pragma once
// One screen state of the game as a player reaches it: a save written the
// way the game writes it, then the steps from the start.
#include <functional>
#include <string>
#include <vector>

#include "app/ScreenStep.h"

struct ScreenState {
    std::string name;
    // Writes the save before the start; empty: a fresh install.
    std::function<void()> save;
    std::vector<ScreenStep> steps;
};
