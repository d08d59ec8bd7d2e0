/*
 * Turns a scene number into a scene through one shared table of creators, with an empty scene as
 * the fallback. A creator has to be registered before the create call that needs it.
 */
#include "ui/SceneFactory.h"

#include <map>

#include "engine/base/Log.h"
#include "ui/BaseScene.h"

namespace {
std::map<int, SceneFactory::Creator>& creators() {
    // Built on first use, so a registration during static initialisation finds the table ready.
    static std::map<int, SceneFactory::Creator> table;
    return table;
}
}  // namespace

void SceneFactory::registerScene(int sceneNumber, Creator creator) {
    // An empty function unregisters the number; if stored, it would throw when create calls it.
    if (!creator) {
        creators().erase(sceneNumber);
        return;
    }
    creators()[sceneNumber] = std::move(creator);
}

void SceneFactory::unregisterScene(int sceneNumber) { creators().erase(sceneNumber); }

bool SceneFactory::hasScene(int sceneNumber) { return creators().count(sceneNumber) != 0; }

engine::RefPtr<BaseScene> SceneFactory::create(int sceneNumber, BaseScene* rootScene) {
    auto it = creators().find(sceneNumber);
    if (it != creators().end()) {
        // Copy: a creator may register other scenes while it runs.
        Creator creator = it->second;
        if (engine::RefPtr<BaseScene> scene = creator(rootScene)) return scene;
        engine::log("scene %d could not be built; showing an empty scene", sceneNumber);
    } else {
        engine::log("scene %d is not available yet; showing an empty scene", sceneNumber);
    }
    return BaseScene::createWithParent(rootScene);
}

void SceneFactory::reset() { creators().clear(); }
