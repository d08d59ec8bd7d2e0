#pragma once
// Forgets the game's process-wide state between tests: the application
// object, the singletons, the scene factory, the outside addresses and the
// drawing caches. The singletons let go of the root scene first, so the
// director can tear the tree down afterwards while it still exists.
#include "app/AppDelegate.h"
#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "engine/render/Graphics.h"
#include "ui/OutsideAddresses.h"
#include "ui/SceneFactory.h"

namespace testsupport {

inline void forgetGameState() {
    AppDelegate::reset();
    PelkaGlobalData::reset();
    PelkaSoundManager::reset();
    ExternalShareManager::reset();
    SceneFactory::reset();
    OutsideAddresses::reset();
    engine::Graphics::reset();
}

}  // namespace testsupport
