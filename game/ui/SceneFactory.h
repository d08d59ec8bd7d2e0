#pragma once
// Makes the game scenes of the root scene by scene number (0 field,
// 1 creation, 2 shop, 3 info, 7 evolution). Each scene family registers its
// creator when it arrives, so the root scene includes none of them. A number
// without a creator gets an empty scene of the right size.
#include <functional>

#include "engine/base/Ref.h"

class BaseScene;

class SceneFactory {
public:
    // Builds and initialises a scene with the root scene as its parent
    // object; nothing when the initialisation fails.
    using Creator = std::function<engine::RefPtr<BaseScene>(BaseScene* rootScene)>;

    // Replaces an earlier creator of the same number.
    static void registerScene(int sceneNumber, Creator creator);
    static void unregisterScene(int sceneNumber);
    static bool hasScene(int sceneNumber);
    // The scene of the number, or an empty BaseScene (with one log line)
    // when no creator is registered or the creator gives nothing.
    static engine::RefPtr<BaseScene> create(int sceneNumber, BaseScene* rootScene);
    // Forgets every creator (tests).
    static void reset();
};
