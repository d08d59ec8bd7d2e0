#include "app/GameSceneRegistry.h"

#include "creation/RecipeScene.h"
#include "evolution/EvolveScene.h"
#include "field/GameScene.h"
#include "info/InfoScene.h"
#include "shop/ShoppingScene.h"
#include "ui/SceneFactory.h"

// Gives the scene factory one creation function per scene number, so it can make a scene without
// knowing its class. Nothing is built here: each lambda runs when the factory calls it, and all
// name RefPtr<BaseScene> as their return type to share one signature.
void GameSceneRegistry::registerAll() {
    SceneFactory::registerScene(0, [](BaseScene* root) -> engine::RefPtr<BaseScene> { return GameScene::createWithRoot(root); });
    SceneFactory::registerScene(1, [](BaseScene* root) -> engine::RefPtr<BaseScene> { return RecipeScene::createWithRoot(root); });
    SceneFactory::registerScene(2, [](BaseScene* root) -> engine::RefPtr<BaseScene> { return ShoppingScene::createWithRoot(root); });
    SceneFactory::registerScene(3, [](BaseScene* root) -> engine::RefPtr<BaseScene> { return InfoScene::createWithRoot(root); });
    SceneFactory::registerScene(7, [](BaseScene* root) -> engine::RefPtr<BaseScene> { return EvolveScene::createWithRoot(root); });
}
