/*
 * Opens no audio engine: open() hands its callers a null pointer.
 */
#include "bridge/jni/AudioEngineOpener.h"

std::unique_ptr<engine::AudioEngine> AudioEngineOpener::open() { return nullptr; }
