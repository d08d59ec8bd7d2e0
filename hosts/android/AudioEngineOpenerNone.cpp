/*
 * Provides no audio engine: open() logs this and returns null.
 */
#include "bridge/AudioEngineOpener.h"
#include "engine/base/Log.h"

std::unique_ptr<engine::AudioEngine> AudioEngineOpener::open() {
    engine::log("this build has no audio backend; the game runs silent");
    return nullptr;
}
