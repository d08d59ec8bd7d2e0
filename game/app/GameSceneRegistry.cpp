#include "app/GameSceneRegistry.h"

#include "ui/SceneFactory.h"

void GameSceneRegistry::registerAll() {
    // No game scene is built yet.
}
