#pragma once
// Brings the game to a screen state on a window of a given size: forgets
// the running game, installs a fresh in-memory save (the player's own save
// is never touched), a recording host and a fixed clock, writes the state's
// save, runs the start sequence and the state's steps, and lets the
// appearances settle. The asset files and the renderer are the caller's.
#include <string>

#include "app/ScreenState.h"

class RootScene;

class ScreenStateRunner {
public:
    // The wall clock every state starts at.
    static constexpr long kNow = 1700000000;
    // Frames run after the start and after every step (fades, moves, deals).
    static constexpr int kSettleFrames = 40;

    // Empty when the state was reached; otherwise what went wrong.
    static std::string open(const ScreenState& state, int widthPixels, int heightPixels);
    // Ends the running game and forgets its singletons.
    static void close();
    // The root scene of the running game, if any.
    static RootScene* rootScene();
    // Taps the reachable control matching `control` (see ScreenStep) where
    // it is drawn; false when there is none.
    static bool tapControl(const std::string& control);
    // The paths of the reachable controls, one a line (for messages).
    static std::string controlsText();
};
