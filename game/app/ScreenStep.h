#pragma once
// One step a player takes on the way to a screen state: a tap on a control
// where it is drawn, waiting, scrolling the shown list to its end, or a
// call (host events where the host would send them, a save written while
// the game runs).
#include <functional>
#include <string>

class RootScene;

struct ScreenStep {
    enum class Kind { Tap, Frames, Call, ListToEnd };

    Kind kind = Kind::Frames;
    // Tap: the reachable control whose tree path holds these pieces, in
    // order, separated by "|" ("ShoppingPurchaseConfirmView|Menu#10026").
    std::string control;
    int frames = 0;
    std::function<void(RootScene&)> call;

    static ScreenStep tap(std::string control);
    static ScreenStep wait(int frames);
    static ScreenStep run(std::function<void(RootScene&)> call);
    // Scrolls the shown list to its end (the bottom, or the right).
    static ScreenStep listToEnd();
};
